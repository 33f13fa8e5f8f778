/*
 * Declares the menu screen, which serves as data source and delegate of its own table and keeps
 * the row contents in two lists filled when the view loads.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/UITableView.h"
#include "platform/ui/UIViewController.h"

class UIImage;

// The root of the Reports tab: a fixed menu whose rows push a new export,
// year-to-date or top-expense screen.
class ReportViewCtrl : public UIViewController, public UITableViewDataSource, public UITableViewDelegate {
public:
    // Tags by which a reused cell's icon and title are found again. They must differ from each
    // other and from 0, the tag a view has by default.
    static constexpr long kIconTag = 1;
    static constexpr long kTitleTag = 2;

    void viewDidLoad() override;

    long numberOfRowsInSection(const std::shared_ptr<UITableView>& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                                           const NSIndexPath& indexPath) override;
    CGFloat heightForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, const NSIndexPath& indexPath) override;
    CGFloat heightForHeaderInSection(const std::shared_ptr<UITableView>& tableView, long section) override;
    void didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, const NSIndexPath& indexPath) override;

    // Parallel to titleImageArr_. The row count comes from the titles, so a shorter image list
    // would make the cell lookup throw.
    std::vector<std::string> titleLabelArr_;
    std::vector<std::shared_ptr<UIImage>> titleImageArr_;
    std::shared_ptr<UITableView> tableView;
};
