#pragma once
#include <memory>

#include "catalog/screens/SelectCurrencyViewCtrl.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UIViewController.h"

// Rate cards, vehicles, merchants, the distance unit, expense categories and the currency.
class MileageSettingsViewCtrl : public UIViewController,
                                public UITableViewDataSource,
                                public UITableViewDelegate,
                                public SelectCurrencyViewCtrlDelegate {
public:
    // The diagnostic section ("Email Log", opening the log details) is hidden
    // unless the application was started to show hidden sections.
    static void setShowsHiddenSections(bool shows);
    static bool showsHiddenSections();

    void viewDidLoad() override;

    // On stores "mi", off "Km"; then the row follows the stored unit and
    // kUnitSwitchChanged is posted.
    void unitSwitch(bool on);
    // The switch is on exactly for "mi"; the detail reads "Miles" or "Kilometers".
    void updateUnitString();
    // The currency screen closed: reload and post kCurrencyUpdateNotification.
    void didCurrencySelected() override;

    long numberOfSectionsInTableView(const std::shared_ptr<UITableView>& tableView) override;
    long numberOfRowsInSection(const std::shared_ptr<UITableView>& tableView, long section) override;
    CGFloat heightForHeaderInSection(const std::shared_ptr<UITableView>& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                                           const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, const NSIndexPath& indexPath) override;

    std::shared_ptr<UITableView> tableView;
};
