#include <gtest/gtest.h>

#include <functional>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/StringFormat.h"
#include "platform/maps/CLGeocoder.h"
#include "platform/maps/FakeGeocoder.h"
#include "shell/loaders/ZVLoaderView.h"
#include "store/AppSettingManager.h"
#include "store/LocationRecords.h"
#include "store/tables/MileageRateTable.h"
#include "store/tables/TripDataTable.h"
#include "store/ZVMetricConvertor.h"
#include "tracking/rates/MileageRateProcess.h"
#include "trips/history/HistoryFilterView.h"
#include "tests/trips/history/HistoryFixture.h"
#include "trips/history/HistoryYearTotals.h"

namespace {

// What the list reads of the store, and the year totals above it.
class HistoryReadsTest : public HistoryTest {
protected:
    // Two cards in 2024: the first half year's rates, then the second's.
    static void twoCardsIn2024() {
        card("Jan 01 2024", "Jun 30 2024", {"0.655", "0.22", "0.14", "0"});
        card("Jul 01 2024", "Dec 31 2024", {"0.67", "0.21", "0.15", "0.01"});
    }
    static void card(const char* from, const char* to, std::vector<const char*> rates) {
        auto c = std::make_shared<MileageRateCardData>();
        c->startDate_ = ZVDateTimeUtils::getDateFromDateStr(from);
        c->endDate_ = ZVDateTimeUtils::getDateFromDateStr(to);
        c->mileageDict_ = {{"Business", dec(rates[0])},
                           {"Medical", dec(rates[1])},
                           {"Charity", dec(rates[2])},
                           {"Personal", dec(rates[3])}};
        ASSERT_NE(MileageRateTable().insertCard(c), nullptr);
    }
    void tripOf(NSDate start, const std::string& type, const char* meters) {
        auto trip = newTrip(start, type + " trip", type);
        trip->tData_->meters_ = dec(meters);
        repo_->save(trip);
    }
    // The reads of a month's or a year's whole trips the store logged while `work` ran.
    static std::vector<std::string> periodReads(const std::function<void()>& work) {
        SystemLog::startCapture();
        work();
        SystemLog::stopCapture();
        std::vector<std::string> reads;
        for (const auto& line : SystemLog::captured())
            if (line.rfind("getAllBy", 0) == 0 && line.ends_with(" start")) reads.push_back(line);
        return reads;
    }
};

// The year's totals are the sums of what each trip's card shows (distance to
// one decimal, deduction to the cent), each trip priced on the card of its own
// day: across a change of card at midnight (the last evening of one card, the
// first minutes of the next), with several types on one day, trips without
// distance, and in either unit.
TEST_F(HistoryReadsTest, TheYearTotalsAreTheSumOfEachTripAsItsCardShowsIt) {
    twoCardsIn2024();
    tripOf(localTime(2024, 1, 1, 0, 5), "Business", "12874.752");
    tripOf(localTime(2024, 6, 30, 8), "Medical", "1500.5");
    tripOf(localTime(2024, 6, 30, 23, 40), "Business", "8046.72");
    tripOf(localTime(2024, 6, 30, 23, 55), "Charity", "999.99");
    tripOf(localTime(2024, 7, 1, 0, 10), "Business", "8046.72");
    tripOf(localTime(2024, 7, 1, 0, 20), "Business", "4023.36");
    tripOf(localTime(2024, 7, 1, 9), "Personal", "30000");
    tripOf(localTime(2024, 7, 1, 11), "Medical", "0");
    tripOf(localTime(2024, 12, 31, 23, 59), "Charity", "2414.016");
    tripOf(localTime(2025, 1, 1, 0, 1), "Business", "160934.4");  // the next year: left out
    const NSDate year = localTime(2024, 8, 1);
    // What the cards print, added up as printed.
    struct Printed {
        double distance = 0, deduction = 0;
    };
    auto printed = [&] {
        Printed sum;
        for (const auto& trip : TripDataTable().getAllByYear(year)) {
            const double meters = trip->meters_->doubleValue();
            sum.distance += std::stod(stringWithFormat("%0.1f", ZVMetricConvertor::getMetersConverted(meters)));
            sum.deduction += std::stod(stringWithFormat(
                "%0.2f", MileageRateProcess::calculateDeductionFrom(ZVMetricConvertor::getMiles(meters),
                                                                    trip->mileageRate_, trip->startDate_)));
        }
        return sum;
    };

    for (const char* unit : {"Miles", "Km"}) {
        SCOPED_TRACE(unit);
        AppSettingManager::setAppUnitString(unit);
        const Printed expected = printed();
        const auto totals = HistoryYearTotals::ofYear(year);
        EXPECT_NEAR(totals.distance, expected.distance, 1e-9);
        EXPECT_NEAR(totals.deduction, expected.deduction, 1e-9);
        EXPECT_GT(totals.deduction, 0);

        setNow(localTime(2024, 8, 15, 12));
        open();
        EXPECT_EQ(list_->navDistanceLabel_->text(), stringWithFormat("%0.2f", expected.distance));
        EXPECT_EQ(list_->navDeductionLabel_->text(), stringWithFormat("$ %0.2f", expected.deduction));
    }
    // The totals kept for the year follow a change of unit, and a trip stored since.
    auto expectLabels = [&] {
        const Printed expected = printed();
        EXPECT_EQ(list_->navDistanceLabel_->text(), stringWithFormat("%0.2f", expected.distance));
        EXPECT_EQ(list_->navDeductionLabel_->text(), stringWithFormat("$ %0.2f", expected.deduction));
    };
    AppSettingManager::setAppUnitString("Miles");
    list_->reloadTableData();
    expectLabels();
    tripOf(localTime(2024, 8, 2, 9), "Business", "1609.344");
    list_->reloadTableData();
    expectLabels();

    // The split at midnight matters: the evening of 30 June is priced on the
    // first card; each trip is rounded to the cent on its own.
    const double mile = 1609.344;
    const double business = 5.24 + 3.35 + 1.68;  // 8 mi at 0.655, then 5 and 2.5 mi at 0.67
    EXPECT_NEAR(HistoryYearTotals::of({{localTime(2024, 6, 30, 23, 40), "Business", 8 * mile},
                                       {localTime(2024, 7, 1, 0, 10), "Business", 5 * mile},
                                       {localTime(2024, 7, 1, 0, 20), "Business", 2.5 * mile}})
                    .deduction,
                business, 1e-9);
    EXPECT_EQ(HistoryYearTotals::of({}).deduction, 0);
}

// The bar above the cards adds up what the cards show: two trips whose
// deductions print as $ 9.00 and $ 2.57 make $ 11.57, not the $ 11.58 their
// unrounded sum would print; their distances 16.1 and 4.6 make 20.70.
TEST_F(HistoryReadsTest, TheBarAboveTheCardsAddsUpWhatTheCardsShow) {
    setNow(localTime(2024, 3, 15, 12));
    const double mile = 1609.344;
    tripOf(localTime(2024, 3, 4, 9), "Business", stringWithFormat("%.6f", 16.08 * mile).c_str());
    tripOf(localTime(2024, 3, 11, 9), "Business", stringWithFormat("%.6f", 4.5975 * mile).c_str());
    open();
    screen::tap(list_->navDateBtn_);
    screen::tap(screen::onScreen<HistoryFilterView>().at(0)->textLabels().at(2));  // "Year"
    ASSERT_EQ(title(), "2024");
    std::vector<std::string> amounts, distances;
    for (long row = 0; row < 2; ++row) {
        amounts.push_back(cell(row)->amountLbl_->text());
        distances.push_back(cell(row)->distanceLbl_->text());
    }
    EXPECT_EQ(amounts, (std::vector<std::string>{"$ 2.57", "$ 9.00"}));
    EXPECT_EQ(distances, (std::vector<std::string>{"4.6", "16.1"}));
    EXPECT_EQ(list_->navDeductionLabel_->text(), "$ 11.57");
    EXPECT_EQ(list_->navDistanceLabel_->text(), "20.70");
    screen::render();
}

// Opening the list and switching periods read each period's trips once: the
// totals read three columns of the year's trips, and the back-fill reads only
// which of the period's places lack an address.
TEST_F(HistoryReadsTest, EachPeriodIsReadOnceAndTheTotalsReadNoWholeTrips) {
    setNow(localTime(2024, 5, 20, 12));
    savedTrip(localTime(2024, 5, 2, 9), "May");
    savedTrip(localTime(2024, 2, 2, 9), "February");
    using Reads = std::vector<std::string>;
    EXPECT_EQ(periodReads([&] { open(); }), Reads{"getAllByMonth start"});
    EXPECT_EQ(rows(), (std::vector<std::string>{"May"}));
    EXPECT_EQ(list_->navDistanceLabel_->text(), "4.00") << "the year's two trips";
    EXPECT_EQ(periodReads([&] {
                  list_->didFilterTypeSelected("Year");
                  screen::settle();
              }),
              Reads{"getAllByYear start"});
    EXPECT_EQ(rows(), (std::vector<std::string>{"May", "February"}));
    EXPECT_EQ(periodReads([&] {
                  list_->didFilterTypeSelected("Month");
                  screen::settle();
              }),
              Reads{"getAllByMonth start"});
    EXPECT_EQ(title(), "May 2024");
}

// A long period is read as trip rows; the places, vehicle and expenses of an
// entry are read when its row shows, when it is acted on, or for a search, so
// whatever is written back is the whole trip.
TEST_F(HistoryReadsTest, ATripsPartsAreReadWhenItsRowShowsOrItIsActedOn) {
    setNow(localTime(2024, 5, 31, 20));
    for (int day = 1; day <= 30; ++day) {
        auto trip = newTrip(localTime(2024, 5, day, 9), "Trip " + std::to_string(day));
        trip->originPlaceData_ = place("Street " + std::to_string(day), "40.70", "-74.00");
        trip->destinationPlaceData_ = place("Depot", "40.80", "-74.10");
        repo_->save(trip);
    }
    open();
    ASSERT_EQ(list_->shownList().size(), 30u);
    const auto first = list_->shownList().front();
    const auto last = list_->shownList().back();
    ASSERT_NE(cell(0), nullptr);
    ASSERT_NE(first->originPlaceData_, nullptr) << "the top row is shown whole";
    EXPECT_EQ(first->originPlaceData_->address_, "Street 30 Street");
    EXPECT_EQ(last->originPlaceData_, nullptr) << "a row out of view is not read whole";

    const std::string id = last->tData_->t_id_;
    list_->classifyRow(29, id, "Medical");
    screen::settle();
    auto stored = repo_->get(id);
    EXPECT_EQ(stored->tData_->mileageRate_, "Medical");
    ASSERT_NE(stored->originPlaceData_, nullptr) << "the classified trip is stored with its places";
    EXPECT_EQ(stored->originPlaceData_->address_, "Street 1 Street");
    EXPECT_EQ(stored->destinationPlaceData_->address_, "Depot Street");

    list_->searchBarTextDidBeginEditing(list_->searchBar_);
    list_->textDidChange(list_->searchBar_, "street 7 ");
    EXPECT_EQ(rows(), (std::vector<std::string>{"Trip 7"})) << "a search reads every entry's places";
}

// A place stored without an address is named, stored, and shown once its
// answer comes; the rows show before it.
TEST_F(HistoryReadsTest, OpeningTheListFillsInMissingAddressesAndShowsThem) {
    auto geocoder = std::make_shared<FakeGeocoder>();
    geocoder->latency = 2;
    auto placemark = std::make_shared<CLPlacemark>();
    placemark->name = "Depot";
    placemark->thoroughfare = "Dock Rd";
    placemark->locality = "Springfield";
    geocoder->add({{40.70, -74.00}, 50, placemark});
    CLGeocoder::setBackend(geocoder);

    setNow(localTime(2024, 5, 20, 12));
    auto trip = newTrip(localTime(2024, 5, 2, 9), "Delivery");
    trip->originPlaceData_ = std::make_shared<PlaceData>();
    trip->originPlaceData_->latitude_ = dec("40.70");
    trip->originPlaceData_->longitude_ = dec("-74.00");
    repo_->save(trip);

    open();
    EXPECT_EQ(rows(), (std::vector<std::string>{"Delivery"})) << "the rows show before the answer";
    RunLoop::main().advance(3);
    screen::settle();
    EXPECT_EQ(geocoder->requestCount(), 1);
    EXPECT_EQ(repo_->get(trip->tData_->t_id_)->originPlaceData_->address_, "Dock Rd, Springfield");
    ASSERT_NE(cell(0), nullptr);
    ASSERT_NE(list_->shownList().at(0)->originPlaceData_, nullptr);
    EXPECT_EQ(list_->shownList()[0]->originPlaceData_->name_, "Depot");
    EXPECT_FALSE(list_->loaderView_->isLoading());

    // Nothing is left to fill: a refresh asks nothing more.
    list_->refreshAddress();
    screen::settle();
    EXPECT_EQ(geocoder->requestCount(), 1);
}

}  // namespace
