/*
 * Measures what the trip repository costs the store: statistics are read before and after a call,
 * and the difference gives the fetches of a month list or the writes and commits of storing a
 * trip. The helpers build a trip with every part, read the same trip again by single lookups, and
 * flatten an aggregate to text so both ways of reading can be compared. The counters keep running,
 * so a snapshot belongs right before the call it measures, with nothing else that touches the
 * store in between. The last test is about which fields a live step stores and which unsaved edits
 * it leaves alone.
 */
#include <gtest/gtest.h>

#include "store/AppCentral.h"
#include "store/tables/TripDataTable.h"
#include "store/tables/TripVehicleRelationTable.h"
#include "tests/store/repository/RepositoryFixture.h"

namespace {
class TripCostTest : public RepositoryTest {
protected:
    // Returned by value, so a snapshot kept in a variable stays as it was while the context goes
    // on counting.
    NSManagedObjectContext::Statistics stats() { return context()->statistics(); }

    // A trip with every part: places, a vehicle, two merchants and two expenses.
    std::shared_ptr<TripDataEx> fullTrip(int day, const std::shared_ptr<VehicleData>& vehicle,
                                         const std::vector<std::shared_ptr<MerchantData>>& merchants) {
        auto trip = newTrip(localTime(2024, 3, day, 8), "Trip " + std::to_string(day));
        trip->originPlaceData_ = place("Home " + std::to_string(day), "40.7", "-74.0");
        trip->destinationPlaceData_ = place("Office " + std::to_string(day), "40.8", "-73.9");
        // A copy, so trips given the same vehicle do not share one object in memory, and changing
        // the odometer through one trip leaves the caller's vehicle alone.
        trip->vehicleData_ = std::make_shared<VehicleData>(*vehicle);
        trip->consolidatedExpenseList_ = std::make_shared<ConsolidatedExpenseList>();
        trip->consolidatedExpenseList_->insertExpenseList_ = {expense("Toll", localTime(2024, 3, day, 8), 3),
                                                              expense("Parking", localTime(2024, 3, day, 9), 7)};
        trip->consolidatedMerchantList_ = std::make_shared<ConsolidatedMerchantList>();
        trip->consolidatedMerchantList_->insertMerchantList_ = merchants;
        repo_->save(trip);
        return trip;
    }

    // The aggregate made of the single lookups, as each part was read before lists were batched.
    std::shared_ptr<TripDataEx> lookedUp(const std::shared_ptr<TripData>& trip) {
        auto ex = std::make_shared<TripDataEx>();
        ex->tData_ = trip;
        // Merchants, expenses and the vehicle are looked up by the trip's identifier, the places
        // by the identifiers the trip row holds. A trip without places asks with empty identifiers
        // and gets null.
        ex->merchantDataList_ = repo_->getMerchantListForTrip(trip->t_id_);
        ex->expenseDataList_ = repo_->getExpenseList(trip->t_id_);
        ex->vehicleData_ = repo_->getVehicleData(trip->t_id_);
        ex->originPlaceData_ = repo_->getPlaceData(trip->origin_id_);
        ex->destinationPlaceData_ = repo_->getPlaceData(trip->dest_id_);
        return ex;
    }

    // Turns an aggregate into one line of text, so a single comparison covers all these parts and
    // a mismatch prints both sides. A missing place or vehicle becomes a dash, but the trip row
    // must be set, as it is read unchecked. Merchants and expenses are added in list order, so a
    // different order counts as a difference.
    static std::string describe(const TripDataEx& ex) {
        auto placeText = [](const std::shared_ptr<PlaceData>& p) {
            if (!p) return std::string("-");
            return p->p_id_ + "|" + p->name_ + "|" + p->address_ + "|" + p->latitude_->stringValue() + "|" +
                   std::to_string(p->coordinate_.latitude) + "," + std::to_string(p->coordinate_.longitude);
        };
        std::string text = ex.tData_->t_id_ + " " + placeText(ex.originPlaceData_) + " " +
                           placeText(ex.destinationPlaceData_) + " vehicle:";
        text += ex.vehicleData_ ? ex.vehicleData_->v_id_ + "|" + ex.vehicleData_->odometer_->stringValue() : "-";
        for (const auto& m : ex.merchantDataList_) text += " m:" + m->m_id_ + "|" + m->name_;
        for (const auto& e : ex.expenseDataList_) text += " e:" + e->e_id_ + "|" + e->categoryName_;
        return text;
    }
};
}  // namespace

TEST_F(TripCostTest, ListsHoldWhatTheSingleLookupsFindInAFixedNumberOfFetches) {
    auto van = storedVehicle("Van");
    auto car = storedVehicle("Car");
    auto a = storedMerchant("A"), b = storedMerchant("B"), gone = storedMerchant("Gone");
    // B is linked before A although A was stored first, so a list that returned merchants in
    // stored order instead of link order would not match the lookup.
    fullTrip(11, van, {b, a});
    fullTrip(12, van, {a, gone});
    fullTrip(13, car, {});
    savedTrip(localTime(2024, 3, 14, 8), "Bare");
    MerchantDataTable().remove(gone);  // its link stays; the list leaves it out

    const auto before = stats().fetches;
    auto listed = repo_->getAllTripDataExByMonth(localTime(2024, 3, 1));
    // Taken before the comparison below, whose single lookups fetch as well and would raise the
    // number.
    const auto fetchesForFour = stats().fetches - before;
    ASSERT_EQ(listed.size(), 4u);
    for (const auto& ex : listed) EXPECT_EQ(describe(*ex), describe(*lookedUp(ex->tData_)));

    // Each aggregate has objects of its own, as single lookups give.
    listed[2]->vehicleData_->odometer_ = Decimal(1);
    EXPECT_EQ(listed[3]->vehicleData_->odometer_, Decimal(1000)) << "two trips of one vehicle";

    // Days 15 to 30 add sixteen trips to the four. One extra fetch per trip would show up as
    // sixteen more.
    for (int day = 15; day < 31; ++day) fullTrip(day, car, {a, b});
    const auto again = stats().fetches;
    EXPECT_EQ(repo_->getAllTripDataExByMonth(localTime(2024, 3, 1)).size(), 20u);
    EXPECT_EQ(stats().fetches - again, fetchesForFour) << "twenty trips cost the fetches of four";
}

TEST_F(TripCostTest, AWholeTripWriteIsOneCommitOfOnlyWhatChanged) {
    auto van = storedVehicle("Van");
    auto trip = fullTrip(11, van, {storedMerchant("A")});
    // The live distance has to equal the trip's own before the cases run. The update that follows
    // brings the live rows up to it; otherwise the first case, which changes nothing, would still
    // find something to write.
    AppCentral::instance().setMeters(trip->tData_->meters_->doubleValue());
    repo_->update(trip);  // the live rows take the live distance once

    struct Case {
        const char* what;
        std::function<void()> change;
        // Expected single writes: an inserted row counts as one and each field filled in it as one
        // more. Commits follow from this number, one if there is any write and none at zero.
        std::size_t writes;
    };
    // The cases run in this order on the same trip, each starting from what the one before it
    // stored.
    const Case cases[] = {
        {"nothing", [] {}, 0},
        {"the purpose", [&] { trip->tData_->tripName_ = "Renamed"; }, 1},
        {"the destination's name", [&] { trip->destinationPlaceData_->name_ = "Shop"; }, 1},
        {"a new expense", [&] {
             trip->consolidatedExpenseList_->insertExpenseList_ = {expense("Coffee", localTime(2024, 3, 11, 10), 2)};
         }, 1 + 5},  // the row, then its five filled fields
    };
    for (const auto& c : cases) {
        c.change();
        const auto before = stats();
        repo_->update(trip);
        EXPECT_EQ(stats().writes - before.writes, c.writes) << c.what;
        EXPECT_EQ(stats().commits - before.commits, c.writes ? 1u : 0u) << c.what;
    }
    // The updates above must not have dropped the link between the trip and its vehicle.
    ASSERT_TRUE(TripVehicleRelationTable().get(trip->tData_->t_id_));

    const auto before = stats();
    auto next = newTrip(localTime(2024, 3, 12, 8), "Saved whole");
    next->originPlaceData_ = place("Home", "40.7", "-74.0");
    repo_->save(next);
    EXPECT_EQ(stats().commits - before.commits, 1u) << "a new trip is stored in one transaction";
    const auto removing = stats();
    repo_->remove(next);
    EXPECT_EQ(stats().commits - removing.commits, 1u) << "and removed in one";
}

TEST_F(TripCostTest, TheLiveStepWritesOnlyTheFieldsItOwns) {
    auto trip = fullTrip(11, storedVehicle("Van"), {});
    const std::string id = trip->tData_->t_id_;
    // An edit on screen that is not saved yet must not be stored by the step.
    trip->tData_->tripName_ = "Not saved";
    trip->tData_->notes_ = "Not saved either";
    trip->originPlaceData_->name_ = "Not saved";
    // The step: the destination moves, the trip ends later and is longer.
    trip->destinationPlaceData_->latitude_ = dec("40.85");
    trip->tData_->endDate_ = localTime(2024, 3, 11, 9, 10);
    trip->tData_->meters_ = dec("4000.5");
    trip->tData_->endOdometer_ = dec("1002.5");
    trip->vehicleData_->odometer_ = dec("1002.5");
    // The trip and AppCentral are given the same distance, so the trip row and the live row read
    // below are both expected to hold 4000.5.
    AppCentral::instance().setMeters(4000.5);
    repo_->updateLiveStep(trip);

    // Read again from the repository, because the aggregate in hand still carries the unsaved
    // edits and could not show whether they were stored.
    auto stored = repo_->get(id);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->tData_->tripName_, "Trip 11");
    EXPECT_EQ(stored->tData_->notes_, "");
    EXPECT_EQ(stored->originPlaceData_->name_, "Home 11");
    EXPECT_EQ(stored->destinationPlaceData_->latitude_, dec("40.85"));
    EXPECT_EQ(stored->tData_->endDate_, localTime(2024, 3, 11, 9, 10));
    EXPECT_EQ(stored->tData_->meters_, dec("4000.5"));
    EXPECT_EQ(stored->tData_->endOdometer_, dec("1002.5"));
    EXPECT_EQ(stored->vehicleData_->odometer_, dec("1002.5"));
    EXPECT_EQ(repo_->get_andType(id, "second")->meters_, dec("4000.5"));

    // A step on a trip without a destination yet stores one and points the trip at it.
    auto bare = savedTrip(localTime(2024, 3, 12, 8), "Bare");
    bare->destinationPlaceData_ = place("", "41", "-73");
    const auto before = stats();
    repo_->updateLiveStep(bare);
    // The new place and the trip's reference to it must land in one commit, so no saved state has
    // one without the other.
    EXPECT_EQ(stats().commits - before.commits, 1u);
    auto storedBare = repo_->get(bare->tData_->t_id_);
    ASSERT_TRUE(storedBare->destinationPlaceData_);
    EXPECT_EQ(storedBare->destinationPlaceData_->latitude_, dec("41"));

    // A trip that is not stored gets nothing.
    auto gone = newTrip(localTime(2024, 3, 13, 8), "Gone");
    gone->tData_->t_id_ = "tdr-gone";
    gone->destinationPlaceData_ = place("", "42", "-73");
    repo_->updateLiveStep(gone);
    // Two places from the full trip and one from the bare trip's new destination make three; the
    // trip that is not stored added none.
    EXPECT_EQ(rowsOf("PlaceDataRecord"), 3u);
}
