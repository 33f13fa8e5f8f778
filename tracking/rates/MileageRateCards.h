#pragma once
#include <array>
#include <memory>

#include "store/LocationRecords.h"

// The rate cards the application brings along: the yearly cards seeded into
// the store and the fallback card for dates no stored card covers.
namespace MileageRateCards {

// One year's rates per mile, as decimal texts.
struct YearRates {
    int year;
    const char* business;
    const char* medical;
    const char* charity;
    const char* personal;
};

inline constexpr std::array<YearRates, 10> kSeededYears{{
    {2014, "0.56", "0.235", "0.14", "0.00"},
    {2015, "0.575", "0.23", "0.14", "0.00"},
    {2016, "0.54", "0.19", "0.14", "0.00"},
    {2017, "0.535", "0.17", "0.14", "0.00"},
    {2018, "0.545", "0.18", "0.14", "0.00"},
    {2019, "0.58", "0.20", "0.14", "0.00"},
    {2020, "0.575", "0.17", "0.14", "0.00"},
    {2021, "0.56", "0.16", "0.14", "0.00"},
    {2022, "0.585", "0.18", "0.14", "0.00"},
    {2023, "0.655", "0.22", "0.14", "0.00"},
}};

// The rates set on today's card after a version change.
inline constexpr YearRates kCurrentRates{2023, "0.655", "0.22", "0.14", "0.00"};

// The card of a year, "Jan 01 <year>" to "Dec 31 <year>".
std::shared_ptr<MileageRateCardData> yearCard(const YearRates& rates);
// The seeded card of the year whose card covers the card day (midnight GMT,
// as cards are dated); nothing outside the seeded years.
std::shared_ptr<MileageRateCardData> seededCardCovering(NSDate cardDay);
// The 2021 rates, "Jan 01 2021" to "Dec 31 2021".
std::shared_ptr<MileageRateCardData> fallbackCard();

}  // namespace MileageRateCards
