#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/UITableView.h"

class UIButton;
#include "platform/ui/UIViewController.h"
#include "shell/loaders/ZVLoaderView.h"
#include "reports/screens/TopExpenseView.h"
#include "store/TripDataEx.h"
#include "trips/history/HistoryFilterView.h"
#include "trips/history/ShownTripsStamp.h"

class UILabel;

// The "Expense Break up" pop-up over the whole window: a panel with a "Done"
// bar hosting one trip's top-expense view.
class TripExpenseListView : public UIView {
    struct Token {};

public:
    static std::shared_ptr<TripExpenseListView> create(CGRect frame, const std::shared_ptr<TripDataEx>& trip,
                                                       CGRect rectFrame);
    TripExpenseListView(Token, CGRect frame);

    void setupNavView(const std::string& title);
    void showTopExpenseView(const std::shared_ptr<TripDataEx>& trip);
    void setTripDataEx(const std::shared_ptr<TripDataEx>& trip) { showTopExpenseView(trip); }
    void openInAnimation();
    void closeInAnimation();
    void saveButtonTapped();

    std::shared_ptr<UIView> bgView_;
    std::shared_ptr<TopExpenseView> topExpView;
    std::shared_ptr<UIButton> doneButton_;
    CGRect rectFrame_{};
};

// "Top Expense Reports": the trips of a day, month or year that carry
// expenses, newest first, one card per trip; a card opens its expense break-up.
// It starts on the current month, and reads its trips again when it is seen
// after a trip changed elsewhere.
class ReportExpenseViewController : public UIViewController,
                                    public UITableViewDataSource,
                                    public UITableViewDelegate,
                                    public HistoryFilterViewDelegate {
public:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void backButtonTapped();

    void prevBtnTapped();
    void nextBtnTapped();
    void dateButtonTapped();
    void updateNavDate();
    void checkRightBtnEnabled();
    void didFilterTypeSelected(const std::string& filterType) override;
    void didDateChanged(NSDate date);
    void reloadTableData();

    long numberOfRowsInSection(const std::shared_ptr<UITableView>& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                                           const NSIndexPath& indexPath) override;
    CGFloat heightForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, const NSIndexPath& indexPath) override;
    CGFloat heightForFooterInSection(const std::shared_ptr<UITableView>& tableView, long section) override;
    void didHighlightRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, const NSIndexPath& indexPath) override;
    void didUnhighlightRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                      const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, const NSIndexPath& indexPath) override;

    std::string filterType_;
    NSDate selectedDate_;
    std::vector<std::shared_ptr<TripDataEx>> tripDataExArr_;
    std::shared_ptr<UITableView> tableView_;
    std::shared_ptr<UIButton> navPrevButton_;
    std::shared_ptr<UIButton> navDateBtn_;
    std::shared_ptr<UIButton> navNextButton_;
    std::shared_ptr<UILabel> noExpenseLabel_;
    std::shared_ptr<ZVLoaderView> loaderView_;

private:
    void buildLayout();
    void step(int n);
    void reloadAfter(double seconds);

    // The store as the list was last read.
    ShownTripsStamp readStamp_;
};
