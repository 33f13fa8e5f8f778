#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/NSNotificationCenter.h"
#include "platform/ui/UITableView.h"
#include "store/AppCentral.h"
#include "tests/store/repository/RepositoryFixture.h"
#include "tests/support/ScreenKit.h"
#include "tracking/location/TrackingNotifications.h"
#include "trips/history/HistoryViewController.h"
#include "trips/history/SwipeTableViewCell.h"

// The history tab on the window's navigation stack, over a store of trips.
class HistoryTest : public ScreenTestOn<RepositoryTest> {
protected:

    // The device's wall clock moved to `moment`.
    void setNow(NSDate moment) { clock().set(moment.timeIntervalSince1970()); }

    std::shared_ptr<HistoryViewController> open() {
        list_ = std::make_shared<HistoryViewController>();
        push(list_);
        screen::settle();
        return list_;
    }
    // The tab shown again (after another tab was on screen).
    void reappear() {
        list_->viewWillAppear(false);
        screen::settle();
    }
    // The purpose names of the rows shown, top to bottom.
    std::vector<std::string> rows() const { return namesOf(list_->shownList()); }
    std::shared_ptr<SwipeTableViewCell> cell(long row) {
        auto table = list_->tableView_;
        table->scrollToRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0), UITableViewScrollPositionTop, false);
        return std::dynamic_pointer_cast<SwipeTableViewCell>(
            table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0)));
    }
    // A trip recorded just now: stored, shown on the trip screen and announced.
    std::shared_ptr<TripDataEx> newTripArrives(NSDate start, const std::string& name) {
        auto trip = savedTrip(start, name);
        AppCentral::instance().setDefaultTripData(trip);
        NSNotificationCenter::defaultCenter().postNotificationName(kNewTripNotification);
        screen::settle();
        return trip;
    }
    std::string title() const { return list_->navDateBtn_->titleForState(UIControlStateNormal); }

    std::shared_ptr<HistoryViewController> list_;
};
