/*
 * Pins the rules that catalogue input must pass on its way to the store: which typed text a field
 * lets through, when a vehicle or merchant may be saved, how a picked place merges into a
 * merchant, and how mileage rate cards are listed, changed and added. The text checks pass strings
 * in and compare the answer, while the save and rate tests go through the catalogue functions and
 * read the tables back to see what was written or left alone. The rate-card tests share a fixture
 * that seeds cards before each test, so their expected years and rates rest on that seeding.
 */
#include <gtest/gtest.h>

#include "catalog/services/CategoryCatalogue.h"
#include "catalog/services/MerchantCatalogue.h"
#include "catalog/services/RateCardYears.h"
#include "catalog/services/VehicleCatalogue.h"
#include "platform/foundation/NSTimeZone.h"
#include "store/ZVDateTimeUtils.h"
#include "store/tables/MileageRateTable.h"
#include "tests/store/StoreFixture.h"
#include "tracking/rates/UpgradeAppInstall.h"

namespace {
using CatalogRulesTest = StoreTest;

// Dereferences the parse result unchecked, so the text must be a valid number.
Decimal number(const char* text) { return *Decimal::fromString(text); }

TEST_F(CatalogRulesTest, TheOdometerKeepsItsReadingUnlessANumberIsTyped) {
    const OptDecimal stored = number("1520.5");
    EXPECT_EQ(VehicleCatalogue::odometerFromText("1600.2", stored), number("1600.2"));
    // Text that is not wholly a number falls back instead of being read in part: "12a" gives the
    // stored 1520.5, not 12. With nothing stored the fallback is zero.
    for (const char* text : {"", "abc", ".", "12a"}) {
        EXPECT_EQ(VehicleCatalogue::odometerFromText(text, stored), number("1520.5")) << text;
        EXPECT_EQ(VehicleCatalogue::odometerFromText(text, std::nullopt), Decimal::zero()) << text;
    }
}

TEST_F(CatalogRulesTest, YearAndOdometerFieldsTakeOnePointAndOneDecimalAtMost) {
    // Each case appends `typed` to `text`. An odometer takes "12." + "5" but no second decimal
    // after "12.5"; a year takes a fifth digit after "2019" but no point.
    struct Case {
        bool year;
        std::string text;
        std::string typed;
        bool accepted;
    } cases[] = {{false, "12.", "5", true}, {false, "12.5", "5", false}, {true, "2019", ".", false},
                 {true, "2019", "1", true}, {false, "12", ".", true},    {true, "20.1", "1", false},
                 {false, "12.5", ".", false}, {false, "12.", ".", false}};
    for (const auto& c : cases) {
        // An empty range at the end means an insertion there. The byte count serves as the
        // position because these texts are ASCII.
        const NSRange end{c.text.size(), 0};
        const bool accepted = c.year ? VehicleCatalogue::yearAcceptsChange(c.text, end, c.typed)
                                     : VehicleCatalogue::odometerAcceptsChange(c.text, end, c.typed);
        EXPECT_EQ(accepted, c.accepted) << c.text << " + " << c.typed;
    }
}

TEST_F(CatalogRulesTest, ANewVehicleOrMerchantWithATakenNameIsRefusedAndAnEditIsNot) {
    auto ford = std::make_shared<VehicleData>();
    ford->name_ = "Ford";
    EXPECT_EQ(VehicleCatalogue::save(ford, false), VehicleCatalogue::SaveOutcome::Inserted);
    EXPECT_TRUE(ford->v_id_.starts_with("vdr-"));
    auto again = std::make_shared<VehicleData>();
    again->name_ = "Ford";
    EXPECT_EQ(VehicleCatalogue::save(again, false), VehicleCatalogue::SaveOutcome::DuplicateName);
    // A refusal leaves the object without an id, so it can be renamed and inserted below.
    EXPECT_TRUE(again->v_id_.empty());
    // Names are compared with case, so "ford" may stand beside "Ford".
    again->name_ = "ford";
    EXPECT_EQ(VehicleCatalogue::save(again, false), VehicleCatalogue::SaveOutcome::Inserted);
    // An edit may take a name that another vehicle holds, though an empty name is still refused.
    again->name_ = "Ford";
    EXPECT_EQ(VehicleCatalogue::save(again, true), VehicleCatalogue::SaveOutcome::Updated);
    again->name_ = "";
    EXPECT_EQ(VehicleCatalogue::save(again, true), VehicleCatalogue::SaveOutcome::EmptyName);
    // Two inserts succeeded; the refusals and the update must not have added a row.
    EXPECT_EQ(VehicleDataTable().getAll().size(), 2u);

    auto shop = std::make_shared<MerchantData>();
    shop->name_ = "Shop";
    EXPECT_EQ(MerchantCatalogue::save(shop, false), MerchantCatalogue::SaveOutcome::Inserted);
    auto copy = std::make_shared<MerchantData>(*shop);
    // With the id cleared, the shared name is what remains to refuse the copy for.
    copy->m_id_.clear();
    EXPECT_EQ(MerchantCatalogue::save(copy, false), MerchantCatalogue::SaveOutcome::DuplicateName);
    struct Mail {
        const char* email;
        bool valid;
    } mails[] = {{"a@b", false}, {"a@b.co", true}, {"a@b.c.de", true}, {"", true}, {"a@b.", false}};
    // The shop is already stored and saved as an edit, so the address alone decides between
    // Updated and a refusal. "a@b" lacks a dot after the at sign and "a@b." has nothing behind it;
    // an empty address is allowed.
    for (const auto& m : mails) {
        shop->email_ = m.email;
        EXPECT_EQ(MerchantCatalogue::save(shop, true) == MerchantCatalogue::SaveOutcome::Updated, m.valid) << m.email;
    }
}

TEST_F(CatalogRulesTest, APlaceFilledIntoAnEditedMerchantKeepsItsIdentifier) {
    MerchantData edited;
    edited.m_id_ = "mdr-1";
    edited.name_ = "Old";
    edited.city_ = "Springfield";
    MerchantData place;
    place.name_ = "Corner Cafe";
    place.address1_ = "1 Main St, Springfield";
    // The merge returns a separate record: `edited` must still be called "Old" for the calls
    // below.
    auto merged = MerchantCatalogue::withPlace(edited, place, true);
    EXPECT_EQ(merged->m_id_, "mdr-1");
    EXPECT_EQ(merged->name_, "Corner Cafe");
    EXPECT_EQ(merged->address1_, "1 Main St, Springfield");
    EXPECT_EQ(merged->city_, "") << "the place's fields replace the form's";

    place.name_ = "Springfield";
    EXPECT_EQ(MerchantCatalogue::withPlace(edited, place, false)->name_, "Old") << "a town names no merchant";
    edited.name_ = "";
    EXPECT_EQ(MerchantCatalogue::withPlace(edited, place, false)->name_, "Springfield") << "but fills an empty name";
}

TEST_F(CatalogRulesTest, CategoryNamesRefuseSignsAndLoseOuterBlanks) {
    // Hyphen, underscore, bar and non-ASCII letters pass, so the rule is not limited to plain
    // ASCII letters and digits.
    for (const char* text : {"Car-wash", "Tolls_2", "A|B", "Ünïcode"}) EXPECT_TRUE(CategoryCatalogue::isAllowedInName(text));
    for (const char* text : {".", "a,b", "x'y", "50%", "a/b", "\\", "\""})
        EXPECT_FALSE(CategoryCatalogue::isAllowedInName(text)) << text;
    EXPECT_EQ(CategoryCatalogue::trimmedName(" \t Tolls \t"), "Tolls");
    EXPECT_EQ(CategoryCatalogue::trimmedName("   "), "");
    // Trimming takes blanks and tabs but keeps a line break.
    EXPECT_EQ(CategoryCatalogue::trimmedName("a\n"), "a\n");
}

class RateCardYearsTest : public StoreTest {
protected:
    // The base set-up has to come first, since seeding writes the rate cards into the store it
    // prepares.
    void SetUp() override {
        StoreTest::SetUp();
        UpgradeAppInstall::setMileageRateCard();
    }
    // Finds the card by 1 January of the year. That card must exist, because the pointer is not
    // checked, and `at` throws for a type the card lacks.
    static Decimal rateOf(int year, const std::string& type) {
        return MileageRateTable().get(ZVDateTimeUtils::dateWithYear(year, 1, 1))->mileageDict_.at(type);
    }
};

TEST_F(RateCardYearsTest, TheSheetListsEachSeededYearAndTheCurrentOneOnceInEveryTimeZone) {
    for (const char* zone : {"America/Los_Angeles", "Asia/Tokyo", "GMT"}) {
        // The cards were seeded in SetUp, before the default zone changes here, so a key must not
        // slip into the neighbouring year when it is read in another zone.
        NSTimeZone::setDefaultTimeZone(NSTimeZone::timeZoneWithName(zone));
        std::vector<std::string> years;
        for (const auto& entry : RateCardYears::initiateRateKeyMap()) {
            years.push_back(entry.userString_);
            EXPECT_EQ(RateCardYears::yearText(entry.rateKey_), entry.userString_);
        }
        EXPECT_EQ(years, (std::vector<std::string>{"2014", "2015", "2016", "2017", "2018", "2019", "2020", "2021",
                                                   "2022", "2023", "2024"}))
            << zone;
    }
}

TEST_F(RateCardYearsTest, ARateWithoutADigitStoresNothing) {
    const NSDate card2019 = ZVDateTimeUtils::dateWithYear(2019, 1, 1);
    EXPECT_TRUE(RateCardYears::updateRate(card2019, "Personal", "$ 0.25"));
    EXPECT_EQ(rateOf(2019, "Personal"), number("0.25"));
    // 0.25 is stored beforehand so that a refused text that still wrote zero would show up.
    for (const char* text : {"$", "$ ", "", "$ ."}) {
        EXPECT_FALSE(RateCardYears::updateRate(card2019, "Personal", text)) << text;
        EXPECT_EQ(rateOf(2019, "Personal"), number("0.25")) << text;
    }
    EXPECT_EQ(rateOf(2018, "Personal"), Decimal::zero()) << "other years keep their rate";
}

// A year the built-in card prices gets a card of its own with those rates and the typed one.
TEST_F(RateCardYearsTest, ARateTypedForAYearWithoutACardGivesItOne) {
    const NSDate card2031 = ZVDateTimeUtils::dateWithYear(2031, 1, 1);
    // A refused rate must not create the year's card as a side effect.
    EXPECT_FALSE(RateCardYears::updateRate(card2031, "Personal", "$"));
    EXPECT_FALSE(MileageRateTable().isExist(card2031)) << "nothing typed, no card";
    EXPECT_TRUE(RateCardYears::updateRate(card2031, "Personal", "$ 0.3"));
    // Looking up the last day finds the card that starts on 1 January, so a single card spans the
    // year.
    const auto card = MileageRateTable().get(ZVDateTimeUtils::dateWithYear(2031, 12, 31));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->startDate_, card2031);
    EXPECT_EQ(card->endDate_, ZVDateTimeUtils::dateWithYear(2031, 12, 31));
    EXPECT_EQ(card->mileageDict_, (std::map<std::string, Decimal>{{"Business", number("0.56")},
                                                                  {"Charity", number("0.14")},
                                                                  {"Medical", number("0.16")},
                                                                  {"Personal", number("0.3")}}));
    EXPECT_FALSE(MileageRateTable().isExist(ZVDateTimeUtils::dateWithYear(2032, 1, 1)));
}

TEST_F(RateCardYearsTest, ACardIsAddedOnlyWithBothDatesInOrderOverAnUncoveredStart) {
    const std::map<std::string, Decimal> rates{{"Business", number("0.67")}, {"Charity", number("0.14")},
                                               {"Medical", number("0.19")}, {"Personal", Decimal::zero()}};
    const NSDate jan = ZVDateTimeUtils::dateWithYear(2024, 1, 1), dec = ZVDateTimeUtils::dateWithYear(2024, 12, 31);
    using O = RateCardYears::AddOutcome;
    EXPECT_EQ(RateCardYears::addCard(std::nullopt, dec, rates), O::MissingDate);
    EXPECT_EQ(RateCardYears::addCard(jan, std::nullopt, rates), O::MissingDate);
    EXPECT_EQ(RateCardYears::addCard(dec, jan, rates), O::EndBeforeStart);
    // None of the three refusals may leave a card behind, or the valid call below would be turned
    // down as already covered.
    EXPECT_FALSE(MileageRateTable().isExist(jan));
    EXPECT_EQ(RateCardYears::addCard(jan, dec, rates), O::Added);
    EXPECT_EQ(MileageRateTable().get(ZVDateTimeUtils::dateWithYear(2024, 6, 1))->mileageDict_, rates);
    // 1 March lies inside the card just added, so the new start date is already taken.
    EXPECT_EQ(RateCardYears::addCard(ZVDateTimeUtils::dateWithYear(2024, 3, 1), dec, rates), O::AlreadyCovered);
}
}  // namespace
