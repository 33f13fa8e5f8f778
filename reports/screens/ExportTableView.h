/*
 * Declares the settings table of the export form, which acts as data source and delegate for its
 * own table, as delegate for the name field and as listener for the mileage type picker. An
 * instance comes from create, then receives the query through setExpReportData_. From there the
 * handlers change the query object itself, so whoever shares it sees the edits without being told.
 */
#pragma once
#include <memory>
#include <string>

#include "platform/ui/UITableView.h"
#include "platform/ui/UITextFieldDelegate.h"
#include "reports/ReportQuery.h"
#include "reports/screens/ExportMileageListView.h"

class UISwitch;
class UITextField;
class UIToolbar;

// The export settings: employee name, mileage type, PDF or CSV, and the
// optional columns. It edits the screen's query in place; the typed name
// reaches the query when its editing ends.
class ExportTableView : public UIView,
                        public UITableViewDataSource,
                        public UITableViewDelegate,
                        public UITextFieldDelegate,
                        public ExportMileageListViewDelegate {
    // Private, so outside code cannot name it to call the public constructor, which is public only
    // for make_shared.
    struct Token {};

public:
    static std::shared_ptr<ExportTableView> create(CGRect frame);
    ExportTableView(Token, CGRect frame);

    // Shares the query, does not copy it, and redraws the table from it.
    void setExpReportData_(const std::shared_ptr<ReportQuery>& query);
    void updateExportData();
    void didMileageTypeSelected(const std::string& mileType) override;
    void fileFormatSwitchTapped(const std::shared_ptr<UISwitch>& formatSwitch);
    std::shared_ptr<UIToolbar> createTextFieldToolbar(const std::shared_ptr<UITextField>& textField);
    void doneToolbarTapped();
    // Ends the name's editing so what was typed is in the query.
    void commitEditing();

    bool textFieldShouldBeginEditing(const std::shared_ptr<UITextField>& textField) override;
    void textFieldDidEndEditing(const std::shared_ptr<UITextField>& textField) override;

    long numberOfSectionsInTableView(const std::shared_ptr<UITableView>& tableView) override;
    long numberOfRowsInSection(const std::shared_ptr<UITableView>& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                                           const NSIndexPath& indexPath) override;
    std::string titleForHeaderInSection(const std::shared_ptr<UITableView>& tableView, long section) override;
    CGFloat heightForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, const NSIndexPath& indexPath) override;
    CGFloat heightForHeaderInSection(const std::shared_ptr<UITableView>& tableView, long section) override;
    void didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, const NSIndexPath& indexPath) override;

    // Tags for finding a cell's subviews again. They start at 1 because views have tag 0 by
    // default, and a search for 0 would match the wrong view.
    static constexpr long kTitleTag = 1;
    static constexpr long kValueTag = 2;
    static constexpr long kFieldTag = 3;

    // Null until editing first begins; it then stays set after editing ends, so check isEditing
    // before treating it as active.
    std::shared_ptr<UITextField> selectedTextField_;
    // What the cells show; change these together with the query's fields or the two drift apart.
    std::string employeeName_;
    std::string mileageType_;
    std::string fileFormatType_;
    std::shared_ptr<ReportQuery> expReportData_;
    std::shared_ptr<UITableView> tableView;
};
