/*
 * Pins the contents, order and lookup rules of three built-in catalogues: currencies, vehicle
 * icons and expense icons. Each is reached through one shared instance, and the tests need no
 * store. A lookup outside a catalogue gives a null pointer for currencies and an empty optional
 * for icons, so callers have to check the result.
 */
#include <gtest/gtest.h>

#include "store/ExpenseIconContainer.h"
#include "store/VehicleIconContainer.h"
#include "store/ZVCurrencyList.h"

namespace {
TEST(ZVCurrencyListTest, USDollarFirstThenTheOthersByName) {
    const auto& list = ZVCurrencyList::sharedManager().currencyArr_();
    ASSERT_EQ(list.size(), 3u);
    // The list holds pointers, so they are dereferenced to compare the records by content, with no
    // missing or extra key allowed.
    EXPECT_EQ(*list[0], (CurrencyRecord{{"CurrencyName", "US Dollar"},
                                        {"CurrencySymbol", "$"},
                                        {"CurrencyCode", "USD"},
                                        {"LocaleId", "en_US"}}));
    EXPECT_EQ(*list[1], (CurrencyRecord{{"CurrencyName", "Canadian Dollar"},
                                        {"CurrencySymbol", "$"},
                                        {"CurrencyCode", "CAD"},
                                        {"LocaleId", "en_CA"}}));
    EXPECT_EQ(*list[2], (CurrencyRecord{{"CurrencyName", "Euro"},
                                        {"CurrencySymbol", "\u20AC"},
                                        {"CurrencyCode", "EUR"},
                                        {"LocaleId", "de_DE"}}));
    // Equal addresses show that repeated calls return the same object.
    EXPECT_EQ(&ZVCurrencyList::sharedManager(), &ZVCurrencyList::sharedManager());
}

TEST(ZVCurrencyListTest, LooksUpByExactCodeAndHasNothingForOthers) {
    auto& list = ZVCurrencyList::sharedManager();
    EXPECT_EQ(list.getCurrencyRecForCode("EUR")->at("CurrencySymbol"), "\u20AC");
    EXPECT_EQ(list.getCurrencyRecForCode("CAD")->at("CurrencyName"), "Canadian Dollar");
    // Only the exact code matches: "usd" fails on case and "US Dollar" is a name, not a code. The
    // streamed code tells which case failed.
    for (auto code : {"GBP", "usd", "", "US Dollar"}) EXPECT_EQ(list.getCurrencyRecForCode(code), nullptr) << code;
}

TEST(VehicleIconContainerTest, SixTypesInIndexOrderWithTypeZeroShownAsASedan) {
    auto& icons = VehicleIconContainer::sharedInstance();
    EXPECT_EQ(icons.getIconNamesArr(), (std::vector<std::string>{"Sedan", "Hatchback", "2 door", "Pickup truck",
                                                                  "Utility truck", "Convertible"}));
    EXPECT_EQ(icons.getIconsArr(), (std::vector<std::string>{"h_sedan", "h_hatchback", "h_two_door",
                                                              "h_pickup_truck", "h_utility_truck", "h_convertible"}));
    // Types count from 1 while the icon list counts from 0, so type 6 is the sixth icon,
    // h_convertible. Type 0 falls back to the sedan that type 1 also shows, and 7 and -1 have no
    // icon.
    EXPECT_EQ(icons.getFrontImageFrom(0), "h_sedan");
    EXPECT_EQ(icons.getFrontImageFrom(1), "h_sedan");
    EXPECT_EQ(icons.getFrontImageFrom(6), "h_convertible");
    EXPECT_EQ(icons.getFrontImageFrom(7), std::nullopt);
    EXPECT_EQ(icons.getFrontImageFrom(-1), std::nullopt);
}

TEST(ExpenseIconContainerTest, TwentySixIconsWithIndexZeroShownAsToll) {
    auto& icons = ExpenseIconContainer::sharedInstance();
    ASSERT_EQ(icons.getIconsArr().size(), 26u);
    EXPECT_EQ(icons.getImageFrom(0), "toll.png");
    EXPECT_EQ(icons.getImageFrom(6), "maintanance.png");
    EXPECT_EQ(icons.getImageFrom(19), "e_roadside_assistance.png");
    EXPECT_EQ(icons.getImageFrom(25), "e_carwash_bubble.png");
    // With 26 icons, 26 is the last valid index and 27 is already out of range. Zero is accepted
    // as a special case, but negative indexes are not.
    EXPECT_EQ(icons.getImageFrom(26), "e_car_loan.png");
    EXPECT_EQ(icons.getImageFrom(27), std::nullopt);
    EXPECT_EQ(icons.getImageFrom(-3), std::nullopt);
}
}  // namespace
