/*
 * Drives the screens that show and change mileage rates: one where a year is chosen and its
 * Personal rate typed, one that edits any rate of the current year's card, and a popup that
 * creates a card for a span of dates. Tests start from the cards seeded in SetUp, type into the
 * rate fields, save, and read the result back from MileageRateTable or through the deduction that
 * MileageRateProcess calculates. Where a test needs another current year, it sets the clock before
 * it creates the screen, because the year shown first depends on it.
 */
#include <gtest/gtest.h>

#include "catalog/screens/MileTypeYearsViewCtrl.h"
#include "catalog/screens/MileageRatesViewController.h"
#include "catalog/screens/MileageTypeDetailsView.h"
#include "platform/ui/AlertSheetView.h"
#include "platform/ui/UITextInputDriver.h"
#include "platform/ui/UITouchDriver.h"
#include "store/ZVDateTimeUtils.h"
#include "store/tables/MileageRateTable.h"
#include "tests/catalog/screens/CatalogScreenFixture.h"
#include "tracking/rates/MileageRateProcess.h"
#include "tracking/rates/UpgradeAppInstall.h"

namespace {
class RateScreensTest : public CatalogScreenTest {
protected:
    // This override replaces the fixture's own set-up, so the base version has to be called
    // explicitly, and before the cards are seeded.
    void SetUp() override {
        CatalogScreenTest::SetUp();
        UpgradeAppInstall::setMileageRateCard();
    }
    static Decimal rateOf(int year, const std::string& type) {
        // The first of June lies inside the year, so the lookup finds the card that covers it.
        // at() throws for a type the card lacks, so a missing rate can't pass for a rate of zero.
        return MileageRateTable().get(ZVDateTimeUtils::dateWithYear(year, 6, 1))->mileageDict_.at(type);
    }
    static std::vector<std::string> sheetTitles() {
        std::vector<std::string> titles;
        // Without a sheet on screen the list stays empty, so a comparison fails with a readable
        // message instead of reading through a null pointer.
        if (auto sheet = screen::shownAlert())
            for (const auto& action : sheet->actions()) titles.push_back(action->title());
        return titles;
    }
    // Gives one text per rate row, such as "Business $ 0.580". The rates are in section 1, in the
    // order Business, Charity, Medical, Personal, which is why Personal is row 3 in the tests;
    // section 0 holds the year. The field lookup is passed in because one test compares two
    // screens.
    static std::vector<std::string> rowTexts(const std::shared_ptr<UITableView>& table,
                                             const std::function<std::shared_ptr<UITextField>(long)>& field) {
        std::vector<std::string> texts;
        for (long row = 0; row < table->numberOfRowsInSection(1); ++row) {
            auto cell = std::dynamic_pointer_cast<MileageRatesTableViewCell>(
                table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 1)));
            texts.push_back(cell->textLabel_->text() + " " + field(row)->text());
        }
        return texts;
    }
};

TEST_F(RateScreensTest, AYearsCardShowsItsRatesAndOnlyThePersonalRateCanBeChanged) {
    auto screen = std::make_shared<MileageRatesViewController>();
    screen->setTitle("Mileage Rate");
    push(screen);
    auto table = screen->tableView_();
    tapRow(table, 0, 0);
    EXPECT_EQ(sheetTitles(), (std::vector<std::string>{"2014", "2015", "2016", "2017", "2018", "2019", "2020", "2021",
                                                       "2022", "2023", "2024", "Cancel"}));
    ASSERT_TRUE(answerAlert("2019"));
    // The field is fetched at each use and not kept, so the checks hold even if a reload gives the
    // row another field.
    auto field = [&](long row) { return screen->rateField(row); };
    EXPECT_EQ(rowTexts(table, field), (std::vector<std::string>{"Business $ 0.580", "Charity $ 0.140",
                                                                "Medical $ 0.200", "Personal $ 0.000"}));
    auto yearCell = std::dynamic_pointer_cast<MileageRatesTableViewCell>(
        table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
    EXPECT_EQ(yearCell->detailTextField_->text(), "2019");
    render();

    // Row 0 of the rates is Business. Tapping it must not start an edit, whereas the same tap on
    // row 3 must.
    tapRow(table, 0, 1);
    EXPECT_FALSE(field(0)->isFirstResponder()) << "the Business rate is not the user's";
    tapRow(table, 3, 1);
    ASSERT_TRUE(field(3)->isFirstResponder());
    auto personal = field(3);
    // deleteBackward returns false once nothing more can be deleted, and that ends the loop; the
    // body is empty on purpose.
    while (UITextInputDriver::deleteBackward(personal)) {
    }
    EXPECT_EQ(personal->text(), "") << "the screen keeps no part of the text";
    UITextInputDriver::typeText(personal, "$ 0.25");
    screen->updateToolbarTapped();
    EXPECT_EQ(rateOf(2019, "Personal"), *Decimal::fromString("0.25"));
    // The year before keeps its zero, so the edit went into the card of 2019 alone. The saved 0.25
    // is then shown again with three decimals.
    EXPECT_EQ(rateOf(2018, "Personal"), Decimal::zero());
    EXPECT_EQ(field(3)->text(), "$ 0.250");

    // Whatever is typed or deleted stays so, the symbol too; the first number
    // in the text is the rate, and a text without a digit stores nothing.
    struct Case {
        NSRange selected;
        const char* typed;  // empty: the delete key
        const char* shown;
        const char* stored;
    };
    // The cases build on each other, since the field shows the stored rate again after each save.
    // "$ 0.250" has seven characters, so {0, 7} replaces it all with 0.6, shown next as "$ 0.600".
    // Deleting its first character leaves " 0.600", still 0.6. A 2 typed in front gives "2$
    // 0.600", whose first number is 2. That is shown as "$ 2.000", again seven characters;
    // deleting them all stores nothing, and 2 remains.
    for (const auto& c : {Case{{0, 7}, "0.6", "0.6", "0.6"}, Case{{0, 1}, "", " 0.600", "0.6"},
                          Case{{0, 0}, "2", "2$ 0.600", "2"}, Case{{0, 7}, "", "", "2"}}) {
        tapRow(table, 3, 1);
        personal = field(3);
        ASSERT_TRUE(personal->isFirstResponder());
        personal->setSelectedRange(c.selected);
        // An empty string starts with the terminating zero, so this condition picks the delete key
        // for it.
        if (*c.typed) UITextInputDriver::typeText(personal, c.typed);
        else UITextInputDriver::deleteBackward(personal);
        EXPECT_EQ(personal->text(), c.shown) << c.shown;
        if (std::string(c.shown) == " 0.600") render("symbol-deleted");
        screen->updateToolbarTapped();
        EXPECT_EQ(rateOf(2019, "Personal"), *Decimal::fromString(c.stored)) << c.shown;
    }
}

// After the last seeded year the built-in card prices the trips: the screen
// opens on the current year with that card's rates, and a Personal rate typed
// there gives the year a card of its own, which then prices its trips.
TEST_F(RateScreensTest, AYearWithoutACardShowsTheRatesThatPriceItAndAnEditGivesItACard) {
    auto screen = std::make_shared<MileageRatesViewController>();
    screen->setTitle("Mileage Rate");
    push(screen);
    auto table = screen->tableView_();
    // The clock is left alone here, so 2024 is the fixture's own current year.
    EXPECT_EQ(RateCardYears::yearText(screen->dateSelected_()), "2024");
    auto field = [&](long row) { return screen->rateField(row); };
    EXPECT_EQ(rowTexts(table, field), (std::vector<std::string>{"Business $ 0.560", "Charity $ 0.140",
                                                                "Medical $ 0.160", "Personal $ 0.000"}));
    render();
    const NSDate may = ZVDateTimeUtils::dateWithYear(2024, 5, 2, 9, 0, 0);
    // The rate passes through a float, so the expected value is built the same way. 0.56f widened
    // to double is slightly more than 0.56, and an exact comparison with 56.0 would fail.
    EXPECT_EQ(MileageRateProcess::calculateDeductionFrom(100, "Business", may), 100 * double(0.56f));

    tapRow(table, 3, 1);
    auto personal = field(3);
    ASSERT_TRUE(personal->isFirstResponder());
    while (UITextInputDriver::deleteBackward(personal)) {
    }
    UITextInputDriver::typeText(personal, "$ 0.3");
    screen->updateToolbarTapped();
    EXPECT_EQ(field(3)->text(), "$ 0.300") << "the typed rate is kept";
    // The year's new card is complete: the three rates that were not edited are taken over from
    // the built-in card, and only Personal differs.
    EXPECT_EQ(MileageRateTable().get(ZVDateTimeUtils::dateWithYear(2024, 6, 1))->mileageDict_,
              (std::map<std::string, Decimal>{{"Business", *Decimal::fromString("0.56")},
                                              {"Charity", *Decimal::fromString("0.14")},
                                              {"Medical", *Decimal::fromString("0.16")},
                                              {"Personal", *Decimal::fromString("0.3")}}));
    EXPECT_EQ(MileageRateProcess::calculateDeductionFrom(100, "Personal", may), 100 * double(0.3f));
    // 2025 still has no card, so it is priced by the built-in one, whose Personal rate is zero.
    EXPECT_EQ(MileageRateProcess::calculateDeductionFrom(100, "Personal", ZVDateTimeUtils::dateWithYear(2025, 5, 2)),
              0)
        << "the next year keeps the built-in card";

    // The year list runs to the current year and reaches its new card.
    tapRow(table, 0, 0);
    EXPECT_EQ(sheetTitles(), (std::vector<std::string>{"2014", "2015", "2016", "2017", "2018", "2019", "2020", "2021",
                                                       "2022", "2023", "2024", "Cancel"}));
    // Going to 2019 and back makes the screen load the card of 2024 again; otherwise the last
    // check could pass on text that was merely left in the field.
    ASSERT_TRUE(answerAlert("2019"));
    tapRow(table, 0, 0);
    ASSERT_TRUE(answerAlert("2024"));
    EXPECT_EQ(field(3)->text(), "$ 0.300");
}

// Years after the last seeded card have no card until a rate is typed for
// them: each is listed all the same, and what is typed there survives an
// update of the application.
TEST_F(RateScreensTest, EveryYearUpToTheCurrentOneCanBeSetAndAnUpdateKeepsIt) {
    // The clock has to move before the screen is created, because the year it opens on and the end
    // of the year list follow the current date.
    clock().set(ZVDateTimeUtils::dateWithYear(2026, 4, 20, 10, 0, 0).timeIntervalSince1970());
    auto screen = std::make_shared<MileageRatesViewController>();
    screen->setTitle("Mileage Rate");
    push(screen);
    auto table = screen->tableView_();
    auto field = [&](long row) { return screen->rateField(row); };
    // Replaces the Personal rate of the year being shown and saves it. A failed assertion in here
    // leaves the lambda, not the test.
    auto typePersonal = [&](const std::string& text) {
        tapRow(table, 3, 1);
        auto personal = field(3);
        ASSERT_TRUE(personal->isFirstResponder());
        while (UITextInputDriver::deleteBackward(personal)) {
        }
        UITextInputDriver::typeText(personal, text);
        screen->updateToolbarTapped();
    };
    tapRow(table, 0, 0);
    EXPECT_EQ(sheetTitles(), (std::vector<std::string>{"2014", "2015", "2016", "2017", "2018", "2019", "2020", "2021",
                                                       "2022", "2023", "2024", "2025", "2026", "Cancel"}));
    // The sheet is longer than the screen: a finger scrolls it to the last years.
    auto sheet = std::dynamic_pointer_cast<AlertSheetView>(screen::shownAlert()->view());
    ASSERT_TRUE(sheet);
    const CGRect box = sheet->convertRect(sheet->bounds(), nullptr);
    // The drag starts in the middle of the sheet and goes up by the sheet's own height; the
    // negative y offset brings the later years into view.
    ASSERT_TRUE(UITouchDriver::pan(sheet->window(), CGPointMake(CGRectGetMidX(box), CGRectGetMidY(box)),
                                   CGPointMake(0, -box.size.height)));
    settle();
    render("years");
    tap(sheet->buttonTitled("2025"));
    EXPECT_EQ(RateCardYears::yearText(screen->dateSelected_()), "2025");
    // 2025 has no card yet, so these are the built-in rates. Looking at a year is enough to see
    // them; a card is created when a rate is typed.
    EXPECT_EQ(rowTexts(table, field), (std::vector<std::string>{"Business $ 0.560", "Charity $ 0.140",
                                                                "Medical $ 0.160", "Personal $ 0.000"}));
    typePersonal("0.3");
    tapRow(table, 0, 0);
    ASSERT_TRUE(answerAlert("2026"));
    // The two years get different rates, so a value stored under the wrong year would show up in
    // the checks below.
    typePersonal("0.45");
    EXPECT_EQ(rateOf(2025, "Personal"), *Decimal::fromString("0.3"));
    EXPECT_EQ(rateOf(2026, "Personal"), *Decimal::fromString("0.45"));

    // The version step of the next start, in 2026.
    UpgradeAppInstall::updateMileageRateCard();
    // A new controller has to read the rates from the table, whereas the first one could still
    // show what was typed into it.
    auto again = std::make_shared<MileageRatesViewController>();
    again->setTitle("Mileage Rate");
    push(again);
    // The earlier lambda reads the first screen's fields, so the new screen needs one of its own.
    auto shown = [&](long row) { return again->rateField(row); };
    EXPECT_EQ(rowTexts(again->tableView_(), shown), (std::vector<std::string>{"Business $ 0.560", "Charity $ 0.140",
                                                                              "Medical $ 0.160", "Personal $ 0.450"}));
    // The screen opened on 2026; the older of the two typed years is checked as well.
    tapRow(again->tableView_(), 0, 0);
    ASSERT_TRUE(answerAlert("2025"));
    EXPECT_EQ(rowTexts(again->tableView_(), shown), (std::vector<std::string>{"Business $ 0.560", "Charity $ 0.140",
                                                                              "Medical $ 0.160", "Personal $ 0.300"}));
    render("after-update");
}

TEST_F(RateScreensTest, TheYearScreenStoresAnyTypedRateOfTheShownCard) {
    clock().set(ZVDateTimeUtils::dateWithYear(2021, 5, 1, 12, 0, 0).timeIntervalSince1970());
    auto screen = std::make_shared<MileTypeYearsViewCtrl>();
    push(screen);
    auto charity = screen->rateField(1);
    ASSERT_TRUE(UITextInputDriver::beginEditing(charity));
    // Starting to edit is what selects the rate: row 1 is Charity, and the selected purpose
    // follows the field.
    EXPECT_EQ(screen->selectedPurpose_(), "Charity");
    // On this screen the delete key stops at the "$ " prefix, unlike the screen with the year
    // list, where the whole text can be removed.
    while (UITextInputDriver::deleteBackward(charity)) {
    }
    EXPECT_EQ(charity->text(), "$ ") << "the symbol and the blank after it stay";
    // The text holds two characters that must be refused: the leading space and the fourth 5. What
    // remains behind the prefix is 0.555.
    UITextInputDriver::typeText(charity, " 0.5555");
    EXPECT_EQ(charity->text(), "$ 0.555") << "the decimal pad has no space, and a fourth decimal is refused";
    screen->updateToolbarTapped();
    EXPECT_EQ(rateOf(2021, "Charity"), *Decimal::fromString("0.555"));
    // Another rate of the same card and the same rate of the year before are unchanged, so the
    // save touched one value of one card.
    EXPECT_EQ(rateOf(2021, "Business"), *Decimal::fromString("0.56"));
    EXPECT_EQ(rateOf(2020, "Charity"), *Decimal::fromString("0.14"));
    render();
}

TEST_F(RateScreensTest, ANewCardNeedsBothDatesInOrder) {
    auto popup = MileageTypeDetailsView::create(window()->bounds());
    window()->addSubview(popup);
    settle();
    render();
    // Neither date is chosen yet, so Save has to stop with a message.
    tapButton(popup->popupView_(), "Save");
    EXPECT_EQ(screen::shownAlert()->message(), "Choose a start date and an end date.");
    answerAlert("Ok");
    tapRow(popup->tableView(), 0, 0);
    render("start-date");
    pickDate(ZVDateTimeUtils::dateWithYear(2024, 12, 31, 12, 0, 0));
    tapRow(popup->tableView(), 1, 0);
    // The end date is put before the start date on purpose. The popup accepts each date as it is
    // picked and compares the two when Save is tapped.
    pickDate(ZVDateTimeUtils::dateWithYear(2024, 1, 1, 12, 0, 0));
    // The labels alternate between title and value, so index 1 is the start date's value and index
    // 3 the end date's.
    EXPECT_EQ(labelTexts(popup->tableView()).at(1), "31-Dec-2024");
    EXPECT_EQ(labelTexts(popup->tableView()).at(3), "01-Jan-2024");
    tapButton(popup->popupView_(), "Save");
    EXPECT_EQ(screen::shownAlert()->message(), "The end date lies before the start date.");
    answerAlert("Ok");
    // The first of June lies between the two dates, so a card stored in spite of the message would
    // be found here.
    EXPECT_FALSE(MileageRateTable().isExist(ZVDateTimeUtils::dateWithYear(2024, 6, 1)));

    tapRow(popup->tableView(), 0, 0);
    // The last argument makes the date picker close with Cancel, and the row has to keep its
    // earlier date.
    pickDate(ZVDateTimeUtils::dateWithYear(2023, 5, 5, 12, 0, 0), false);
    EXPECT_EQ(labelTexts(popup->tableView()).at(1), "31-Dec-2024") << "Cancel keeps the date";
    tapRow(popup->tableView(), 0, 0);
    pickDate(ZVDateTimeUtils::dateWithYear(2024, 1, 1, 12, 0, 0));
    tapRow(popup->tableView(), 1, 0);
    pickDate(ZVDateTimeUtils::dateWithYear(2024, 12, 31, 12, 0, 0));
    auto business = popup->rateField(0);
    ASSERT_TRUE(UITextInputDriver::beginEditing(business));
    // The popup opens with a rate already filled in, and with two decimals, where the other two
    // screens show three.
    EXPECT_EQ(business->text(), "$ 0.54");
    while (business->text() != "$ ") UITextInputDriver::deleteBackward(business);
    // The last 5 is refused as it is typed, so the text ends as 0.67 and is not rounded up to
    // 0.68.
    UITextInputDriver::typeText(business, "0.675");
    EXPECT_EQ(business->text(), "$ 0.67") << "a third decimal is refused";
    business->resignFirstResponder();
    tapButton(popup->popupView_(), "Save");
    settle();
    EXPECT_EQ(popup->superview(), nullptr);
    // The rates that were not typed are the popup's own defaults. Medical is 0.19 here, not the
    // 0.16 of the built-in card, so the two sets of values must not be mixed up.
    EXPECT_EQ(MileageRateTable().get(ZVDateTimeUtils::dateWithYear(2024, 6, 1))->mileageDict_,
              (std::map<std::string, Decimal>{{"Business", *Decimal::fromString("0.67")},
                                              {"Charity", *Decimal::fromString("0.14")},
                                              {"Medical", *Decimal::fromString("0.19")},
                                              {"Personal", Decimal::zero()}}));
}
}  // namespace
