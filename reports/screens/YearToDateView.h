#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/UITableView.h"
#include "platform/ui/UIViewController.h"
#include "reports/YearToDateControl.h"
#include "reports/screens/HistoryDateFilterView.h"
#include "shell/loaders/ZVLoaderView.h"
#include "trips/history/HistoryFilterView.h"
#include "trips/history/ShownTripsStamp.h"

class UILabel;

// The year-to-date list: the distance and deduction of a day, month or year,
// first as a total, then trip by trip, under the period navigator.
class YearToDateView : public UIView,
                       public UITableViewDataSource,
                       public UITableViewDelegate,
                       public HistoryReorderViewDelegate,
                       public HistoryFilterViewDelegate {
    struct Token {};

public:
    static constexpr double kReloadDelay = 0.3;

    static std::shared_ptr<YearToDateView> create(CGRect frame);
    YearToDateView(Token, CGRect frame);

    void reloadTableData();
    // Reads the period again when a trip changed since the last read.
    void reloadIfTripsChanged();
    void didDateChanged(NSDate date) override;
    void didDateTapped() override;
    void didFilterTypeSelected(const std::string& filterType) override;

    long numberOfSectionsInTableView(const std::shared_ptr<UITableView>& tableView) override;
    long numberOfRowsInSection(const std::shared_ptr<UITableView>& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                                           const NSIndexPath& indexPath) override;
    CGFloat heightForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, const NSIndexPath& indexPath) override;
    CGFloat heightForHeaderInSection(const std::shared_ptr<UITableView>& tableView, long section) override;
    CGFloat heightForFooterInSection(const std::shared_ptr<UITableView>& tableView, long section) override;
    std::shared_ptr<UIView> viewForHeaderInSection(const std::shared_ptr<UITableView>& tableView,
                                                   long section) override;

    static constexpr long kTitleTag = 1;
    static constexpr long kValueTag = 2;

    std::shared_ptr<YearToDateControl> ytdCtrl_;
    std::shared_ptr<HistoryDateFilterView> hReorderView_;
    std::string filterType_;
    NSDate selectedDate_;
    std::vector<std::shared_ptr<YearToDateData>> yearToDateArr_;
    std::shared_ptr<ZVLoaderView> loaderView_;
    std::shared_ptr<UILabel> noReportMsgLbl_;
    std::shared_ptr<UITableView> tableView_;

private:
    void build();
    void reloadLater();

    // The store as the period was last read.
    ShownTripsStamp readStamp_;
    // The amount colour of a section: its type's, or the detail colour on totals.
    std::shared_ptr<UIColor> sectionColor(long section) const;
};

// "Year to Date Report": hosts the year-to-date list, starting on this year;
// seen again after a trip changed elsewhere, the list shows it as it is now.
class YearToDateViewCtrl : public UIViewController {
public:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void backButtonTapped();
    std::shared_ptr<YearToDateView> ytdView_;
};
