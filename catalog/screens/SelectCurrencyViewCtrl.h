#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/UITableView.h"
#include "platform/ui/UIViewController.h"
#include "store/ZVCurrencyList.h"

class SelectCurrencyViewCtrlDelegate {
public:
    virtual ~SelectCurrencyViewCtrlDelegate() = default;
    // The currency screen has gone, whether or not the currency changed.
    virtual void didCurrencySelected() = 0;
};

// The currency picker of the mileage settings: one row per supported
// currency, the stored one ticked; a tap stores the code at once.
class SelectCurrencyViewCtrl : public UIViewController, public UITableViewDataSource, public UITableViewDelegate {
public:
    void viewDidLoad() override;
    // Tells the delegate every time, so the settings redraw the currency row.
    void viewDidDisappear(bool animated) override;

    long numberOfRowsInSection(const std::shared_ptr<UITableView>& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                                           const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, const NSIndexPath& indexPath) override;

    void setDelegate(const std::shared_ptr<SelectCurrencyViewCtrlDelegate>& delegate) { delegate_ = delegate; }

    std::vector<std::shared_ptr<const CurrencyRecord>> currencyArr_;
    // The code of the ticked currency.
    std::string currencySelected;
    std::shared_ptr<UITableView> tableView;

private:
    std::weak_ptr<SelectCurrencyViewCtrlDelegate> delegate_;
};
