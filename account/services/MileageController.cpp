/*
 * Adds up trips from the local store and turns the sums into texts for the profile, the mailing
 * list and the mileage tables. Distances stay in metres while they are summed and become miles
 * only when a text is made. The totals count automatic trips alone, through automaticSums(), while
 * the year and month tables also show manual trips in columns of their own. For a usage update the
 * figures go into the profile first, and the mailing list then takes its fields from there.
 */
#include "account/services/MileageController.h"

#include "account/profile/UserProfileSettings.h"
#include "account/services/CloudTexts.h"
#include "account/services/MailChimp.h"
#include "platform/foundation/NSCalendar.h"
#include "platform/foundation/StringFormat.h"
#include "store/AppSettingManager.h"
#include "store/ZVDateTimeUtils.h"
#include "store/ZVMetricConvertor.h"
#include "store/logging/FileLogger.h"
#include "store/tables/TripDataTable.h"
#include "tracking/rates/MileageRateProcess.h"

namespace {
struct Sums {
    double meters = 0;
    double deduction = 0;
};

// A trip without a recorded distance counts as 0 metres, and so adds nothing to a distance sum.
double metersOf(const TripData& trip) { return trip.meters_ ? trip.meters_->doubleValue() : 0; }

// Worked out trip by trip, because the rate and the start date belong to the single trip; a
// deduction can't be derived later from summed metres.
double deductionOf(const TripData& trip) {
    return MileageRateProcess::calculateDeductionFrom(ZVMetricConvertor::getMiles(metersOf(trip)), trip.mileageRate_,
                                                      trip.startDate_);
}

bool isManual(const TripData& trip) { return trip.trip_type_ == "ManualTrip"; }

// The automatic trips starting in [from, to), or [from, to] when the range ends now.
Sums automaticSums(NSDate from, NSDate to, bool includeEnd) {
    Sums sums;
    for (const auto& trip : TripDataTable().getTrips(from, to)) {
        // A trip without a start date can't be placed in a range, and this check must come before
        // the next line reads the date.
        if (!trip || isManual(*trip) || !trip->startDate_) continue;
        // Drops a trip starting exactly at `to` unless the caller counts the end. With a range up
        // to 1 April, a trip at midnight on that day is left for April's sum.
        if (!includeEnd && !(*trip->startDate_ < to)) continue;
        sums.meters += metersOf(*trip);
        sums.deduction += deductionOf(*trip);
    }
    return sums;
}

Sums currentYear() { return automaticSums(ZVDateTimeUtils::getFirstDateOfCurrentYear(), NSDate::date(), true); }
Sums currentMonth() {
    NSDate first = ZVDateTimeUtils::getMonthsFirstDate(NSDate::date());
    return automaticSums(first, ZVDateTimeUtils::addMonth(1, first), false);
}
Sums earlierYears() {
    // The range has a fixed beginning, so trips dated before 2014 are not part of the total.
    return automaticSums(ZVDateTimeUtils::dateWithYear(2014, 1, 1), ZVDateTimeUtils::getLastDateOfLastYear(), false);
}
}  // namespace

MileageController& MileageController::instance() {
    static MileageController controller;
    return controller;
}

double MileageController::getCurrentYearMileage() { return currentYear().meters; }
double MileageController::getCurrentYearDeduction() { return currentYear().deduction; }
double MileageController::getCurrentMonthMileage() { return currentMonth().meters; }
double MileageController::getCurrentMonthDeduction() { return currentMonth().deduction; }
double MileageController::getUptoLastYearMileage() { return earlierYears().meters; }
double MileageController::getUptoLastYearDeduction() { return earlierYears().deduction; }

MileageData MileageController::getTotalAndCurrentYearMileage() {
    MileageData data;
    const NSDate now = NSDate::date();
    // Each sum brings metres and deduction from one pass over the trips, so one fetch per range
    // fills both fields. The single getters above fetch again on each call, which makes this the
    // cheaper way to get several figures.
    const Sums earlier = earlierYears(), year = currentYear(), month = currentMonth();
    data.miles_upto_last_year_ = earlier.meters;
    data.deduction_total_ = earlier.deduction;
    data.current_year_ = ZVDateTimeUtils::getYearNumFromDate(now);
    data.current_year_miles_ = year.meters;
    data.deduction_current_year_ = year.deduction;
    data.current_month_ = CloudTexts::monthText(now);
    data.current_month_miles_ = month.meters;
    data.deduction_current_month_ = month.deduction;
    return data;
}

void MileageController::updateMileageUsageData(const std::shared_ptr<UserProfileData>& profile) {
    if (!profile) return;
    if (!UserProfileSettings::getLastSentDate()) UserProfileSettings::setLastSentDate(NSDate::date());
    MileageData data = getTotalAndCurrentYearMileage();
    // The settings keep plain metres, unlike the profile, which gets miles as text.
    UserProfileSettings::setMilesCurrentYear(data.current_year_miles_);
    UserProfileSettings::setMilesUptoLastYear(data.miles_upto_last_year_);
    updateMileageUsageData(data, *profile);
    // Must come after the figures are set, because the merge fields are read from the profile's
    // texts.
    updateMileageUsageToMailChimp(*profile);
}

void MileageController::updateMileageUsageData(const MileageData& data, UserProfileData& profile) {
    setProfileFigures(data, profile);
    UserProfileSettings::setLastSentDate(NSDate::date());
}

// Changes nothing but the profile. The last sent date is left to the caller, so sample figures can
// be put in without marking a usage update as sent.
void MileageController::setProfileFigures(const MileageData& data, UserProfileData& profile) {
    auto miles = [](double meters) { return CloudTexts::figure(ZVMetricConvertor::getMiles(meters)); };
    profile.current_year_miles_ = miles(data.current_year_miles_);
    profile.deduction_current_year_ = CloudTexts::figure(data.deduction_current_year_);
    // The metres are added before converting and rounding, so the total can differ from the sum of
    // the rounded parts: 1.004 and 1.004 miles each read "1.00", but together they read "2.01".
    profile.total_miles_ = miles(data.current_year_miles_ + data.miles_upto_last_year_);
    profile.deduction_total_ = CloudTexts::figure(data.deduction_total_);
    profile.current_month_miles_ = miles(data.current_month_miles_);
    profile.deduction_current_month_ = CloudTexts::figure(data.deduction_current_month_);
    profile.current_year_ = stringWithFormat("%d", int(data.current_year_));
    profile.current_month_ = data.current_month_;
}

void MileageController::updateMileageUsageToMailChimp(const UserProfileData& profile) {
    // Only a user who chose the mailing list is (re)subscribed with the figures.
    if (!AppSettingManager::isEmailSubscription()) return;
    auto subscription = std::make_shared<UserEmailSubscription>();
    subscription->addMileages(profile);
    // The completion holds the shared pointer too, so the subscription object lives until the
    // answer has been handled.
    subscription->subscribe(profile.name_, profile.email_, [subscription](bool success, std::shared_ptr<NSError>) {
        if (success) FileLogger::instance().writeToTextFileWithText("Success");
    });
}

void MileageController::updateUserMileage(TablesCompletion completion) {
    auto start = NSCalendar::currentCalendar().dateFromComponents(NSDateComponents{.year = 2016, .month = 1, .day = 1});
    const NSDate end = NSDate::date();
    // When the calendar gives no start date the list stays empty, so the return below also
    // protects the uses of *start after it.
    auto trips = start ? TripDataTable().getTrips(*start, end) : TripDataList{};
    if (trips.empty()) {
        if (completion) completion(false, {}, {});
        return;
    }
    // Both tables are built from the one list fetched above, so they cover the same trips.
    auto years = getUserMileage(NSDateComponents{.year = 1}, *start, end, trips, "year");
    auto months = getUserMileage(NSDateComponents{.month = 1}, *start, end, trips, "month");
    if (completion) completion(true, std::move(years), std::move(months));
}

// Walks from startDate in steps and gathers the trips that start in each period. The last period
// may reach past endDate: from 1 January 2016 to 15 March 2018 there are three yearly periods, the
// last ending on 1 January 2019, or 27 monthly ones.
std::vector<UserMileageData> MileageController::getUserMileage(const NSDateComponents& step, NSDate startDate,
                                                               NSDate endDate,
                                                               const std::vector<std::shared_ptr<TripData>>& trips,
                                                               const std::string& dateType) {
    std::vector<UserMileageData> lines;
    const NSCalendar calendar = NSCalendar::currentCalendar();
    NSDate periodStart = startDate;
    while (periodStart < endDate) {
        auto next = calendar.dateByAddingComponents(step, periodStart);
        // Ends the walk when the calendar gives no later date; an empty step would otherwise
        // repeat the same period forever.
        if (!next || !(periodStart < *next)) break;
        const NSDate periodEnd = *next;
        Sums automatic, manual;
        bool any = false;
        // Looks at the whole list for each period, so the trips may come in any order, at a cost
        // of periods times trips.
        for (const auto& trip : trips) {
            if (!trip || !trip->startDate_ || *trip->startDate_ < periodStart || !(*trip->startDate_ < periodEnd))
                continue;
            any = true;
            // A reference, so the additions below land in the chosen sum and not in a copy.
            Sums& side = isManual(*trip) ? manual : automatic;
            side.meters += metersOf(*trip);
            side.deduction += deductionOf(*trip);
        }
        // Depends on a trip having been found, not on the sums: a period whose trips all have zero
        // distance still gets its line, and one without trips gets none.
        if (any) {
            auto miles = [](double meters) { return ZVMetricConvertor::getMiles(meters); };
            UserMileageData line;
            // Any dateType other than "year" gives a month key such as "2018-Mar", so the caller
            // must pass a type that matches the step.
            line.year_ = dateType == "year" ? CloudTexts::yearText(periodStart) : CloudTexts::monthKey(periodStart);
            line.automaticMiles_ = CloudTexts::figure(miles(automatic.meters));
            line.manualMiles_ = CloudTexts::figure(miles(manual.meters));
            // Rounded from the full sum, not from the two texts above: 0.004 automatic and 0.004
            // manual miles read "0.00" each, but "0.01" in total.
            line.totalMiles_ = CloudTexts::figure(miles(automatic.meters + manual.meters));
            line.automaticDeductions_ = CloudTexts::figure(automatic.deduction);
            line.manualDeductions_ = CloudTexts::figure(manual.deduction);
            line.totalDeductions_ = CloudTexts::figure(automatic.deduction + manual.deduction);
            lines.push_back(std::move(line));
        }
        // The next period starts exactly where this one ended, so no trip falls between two
        // periods or into both.
        periodStart = periodEnd;
    }
    return lines;
}
