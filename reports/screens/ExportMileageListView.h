#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/UITableView.h"

class UIButton;

// Hears the mileage type ticked in the export type picker.
class ExportMileageListViewDelegate {
public:
    virtual ~ExportMileageListViewDelegate() = default;
    virtual void didMileageTypeSelected(const std::string& mileType) = 0;
};

// The full-screen "Select Type" page of the export form: the four mileage
// types, the current one ticked; "Done" reports the ticked type and closes.
// Made with create() (it opens at once); the caller sets the delegate and adds
// it to the key window.
class ExportMileageListView : public UIView, public UITableViewDataSource, public UITableViewDelegate {
    struct Token {};

public:
    static std::shared_ptr<ExportMileageListView> create(CGRect frame, const std::string& mileType);
    ExportMileageListView(Token, CGRect frame);

    void saveButtonTapped();
    void closeView();

    long numberOfRowsInSection(const std::shared_ptr<UITableView>& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                                           const NSIndexPath& indexPath) override;
    CGFloat heightForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, const NSIndexPath& indexPath) override;
    CGFloat heightForHeaderInSection(const std::shared_ptr<UITableView>& tableView, long section) override;
    CGFloat heightForFooterInSection(const std::shared_ptr<UITableView>& tableView, long section) override;
    void didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, const NSIndexPath& indexPath) override;

    std::string mileType_;
    const std::vector<std::string> mileTypeArray_{"Business", "Charity", "Medical", "Personal"};
    std::shared_ptr<UIView> bgView_;
    std::shared_ptr<UIView> popupView_;
    std::shared_ptr<UITableView> tableView;
    std::shared_ptr<UIButton> doneButton_;
    std::weak_ptr<ExportMileageListViewDelegate> delegate;

private:
    void createPopupView();
};
