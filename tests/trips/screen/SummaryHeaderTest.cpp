/*
 * Checks what the trip screen's header, details card and totals table show for a trip: texts,
 * drawn pixels and animations. Tests of the whole screen store a trip before showTripScreen, so
 * the screen has one to load, then read the labels back or look the trip up again in the store.
 * Tests of a single view feed it a MainViewData directly. Drawing is checked by rendering a view
 * at scale 2 and sampling pixels. Timed effects are moved on by advancing the main run loop's
 * clock, so their checks fall at exact moments of the animation.
 */
#include <cmath>

#include "platform/foundation/NSTimeZone.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/UIImage.h"
#include "platform/graphics/ViewRenderer.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/CATransition.h"
#include "shell/controls/CornerMarkView.h"
#include "shell/controls/CountingLabel.h"
#include "shell/controls/MileConstants.h"
#include "shell/loaders/ActivityIndicatorWidget.h"
#include "trips/screen/MainPieChartView.h"
#include "trips/screen/MainTableView.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/ui/UILabel.h"
#include "store/AppNotifications.h"
#include "trips/screen/MainDetailsView.h"
#include "tracking/location/TrackingNotifications.h"
#include "store/MainViewData.h"
#include "tests/trips/screen/TripScreenFixture.h"

// Slices are whole numbers, so an amount below one unit would lose its share of the pie. Both
// amounts are then multiplied by ten, which keeps their ratio.
TEST(SummaryHeaderSlicesTest, SmallAmountsScaleAndHalvesRoundAwayFromZero) {
    struct Case {
        double deduction, expenses;
        long first, second;
    };
    // 0.45 and 12.00 scale to 4.5 and 120, and 4.5 rounds to 5, where rounding halves to even
    // would give 4. In 1.50 and 0.00 the zero does not count as a small amount: nothing is scaled
    // and 1.5 becomes 2. In 3.2 and 0.5 the small expense scales the deduction too, to 32. Two
    // zeros stay zero.
    for (const Case& c : {Case{0.45, 12.00, 5, 120}, Case{0.0, 0.0, 0, 0}, Case{1.50, 0.00, 2, 0},
                          Case{3.2, 0.5, 32, 5}, Case{12.49, 7.5, 12, 8}}) {
        SCOPED_TRACE(testing::Message() << c.deduction << " / " << c.expenses);
        const auto slices = MainPieChartView::slicesFor(c.deduction, c.expenses);
        EXPECT_EQ(slices[0], c.first);
        EXPECT_EQ(slices[1], c.second);
    }
}

TEST_F(TripScreenTest, TheHeaderShowsTypePurposeAndAmountsOfTheTrip) {
    auto trip = storeTrip(NSDate::date().dateByAddingTimeInterval(-3600), 10, "Charity");
    auto screen = showTripScreen();
    auto header = screen->mainView()->pieChartView();
    EXPECT_EQ(header->mileageRateLbL()->text(), "Charity") << "an empty purpose shows the type";
    EXPECT_EQ(header->expenseAmountLbl()->text(), "$ 0.00");
    // Only the currency prefix is checked here, as the deduction itself depends on the rate for
    // the type.
    EXPECT_EQ(header->deductionAmountLbl()->text().substr(0, 2), "$ ");
    EXPECT_EQ(screen->mainView()->mainDetailsView()->distanceLbl()->text(), "10.0");
    // A purpose that is not empty takes the label over from the type.
    header->setMileageRate("Unknown", "Lunch");
    EXPECT_EQ(header->mileageRateLbL()->text(), "Lunch");
}

// The header's type and purpose choice: stored, the default for new trips,
// and one update notice.
TEST_F(TripScreenTest, ATypeChosenOnTheHeaderIsStoredAndBecomesTheDefault) {
    auto trip = storeTrip(NSDate::date().dateByAddingTimeInterval(-3600), 10);
    auto screen = showTripScreen();
    int updates = 0;
    auto token = std::make_shared<int>();
    NSNotificationCenter::defaultCenter().addObserver(token, kUpdateTripNotification, [&](const auto&) { ++updates; });
    // Nothing settles the screen between this call and the checks, so the store, the default, the
    // notice and the label must all be up to date when it returns. The type goes to mileageRate_
    // and the purpose to tripName_, and the label shows the purpose.
    screen->mainView()->didSelectMileageRate("Medical", "Doctor");
    EXPECT_EQ(TripDataDBInterface().get(trip->tData_->t_id_)->tData_->mileageRate_, "Medical");
    EXPECT_EQ(TripDataDBInterface().get(trip->tData_->t_id_)->tData_->tripName_, "Doctor");
    EXPECT_EQ(AppSettingManager::getDefaultMileageaType(), "Medical");
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(screen->mainView()->pieChartView()->mileageRateLbL()->text(), "Doctor");
}

TEST_F(TripScreenTest, AnExpenseAddedOnTheCardRaisesTheTotalAndIsStored) {
    auto trip = storeTrip(NSDate::date().dateByAddingTimeInterval(-3600), 10);
    // Two expenses are stored before the screen loads the trip, so the card starts from a total of
    // 15.25 and not from zero. Each goes both into the trip's own list and into the insert list,
    // which is created on the first pass.
    for (const char* amount : {"10.00", "5.25"}) {
        auto expense = std::make_shared<ExpenseData>();
        expense->amount_ = Decimal::fromString(amount);
        expense->categoryName_ = "Parking";
        trip->expenseDataList_.push_back(expense);
        if (!trip->consolidatedExpenseList_) trip->consolidatedExpenseList_ = std::make_shared<ConsolidatedExpenseList>();
        trip->consolidatedExpenseList_->insertExpenseList_.push_back(expense);
    }
    TripDataDBInterface().update(trip);
    auto screen = showTripScreen();
    auto added = std::make_shared<ExpenseData>();
    added->amount_ = Decimal::fromString("12.50");
    added->categoryName_ = "Tolls";
    // The new expense reaches the trip only through the card: 10.00 + 5.25 + 12.50 = 27.75, in the
    // store and on the header alike.
    screen->mainView()->mainDetailsView()->didSaveTripExpense(added);
    screen::settle();
    auto stored = TripDataDBInterface().get(trip->tData_->t_id_);
    EXPECT_EQ(stored->tData_->totalExpense_->stringValue(), "27.75");
    EXPECT_EQ(stored->expenseDataList_.size(), 3u);
    EXPECT_EQ(screen->mainView()->pieChartView()->expenseAmountLbl()->text(), "$ 27.75");
}

TEST_F(TripScreenTest, SwitchingTheUnitRedrawsTheDistance) {
    storeTrip(NSDate::date().dateByAddingTimeInterval(-3600), 10);
    auto screen = showTripScreen();
    // The setting is changed before the notice is posted, because the notice carries no unit and
    // the card has to look it up. Ten miles are 16.09 km, shown as 16.1.
    AppSettingManager::setAppUnitString("Km");
    NSNotificationCenter::defaultCenter().postNotificationName(kUnitSwitchChanged);
    screen::settle();
    EXPECT_EQ(screen->mainView()->mainDetailsView()->distanceLbl()->text(), "16.1");
    EXPECT_EQ(screen->mainView()->mainDetailsView()->unitLbl()->text(), "km") << "the unit as it is written";
}

// The end moves with every live step; its text follows its minute in the zone
// shown, a half-hour zone's included, and the zone itself.
TEST_F(TripScreenTest, TheEndTimeFollowsItsMinuteAndTheZone) {
    auto card = MainDetailsView::create(CGRectMake(0, 0, 375, 300));
    auto trip = std::make_shared<TripDataEx>();
    trip->tData_ = std::make_shared<TripData>();
    const double halfPastFourUtc = 1709613000;  // 2024-03-05 04:30 UTC
    trip->tData_->startDate_ = NSDate::dateWithTimeIntervalSince1970(halfPastFourUtc - 3600);
    card->setTripDataEx(trip);
    struct Step {
        const char* zone;
        double secondsAfter;
        const char* shown;
    };
    // One card and one trip serve all the steps, so a text kept too long from the step before
    // shows up as a failure. One second before the half hour UTC is 9:59:59 in Kolkata (UTC+5:30),
    // and 59 seconds after it the minute is still 10:00. The last two steps share the same instant
    // and differ only in zone, so a text renewed by minute alone would stay at 10:01 AM; New York,
    // five hours behind UTC on that date, shows 11:31 PM of the day before.
    for (const Step& step : {Step{"Asia/Kolkata", -1, "9:59 AM"}, Step{"Asia/Kolkata", 0, "10:00 AM"},
                             Step{"Asia/Kolkata", 59, "10:00 AM"}, Step{"Asia/Kolkata", 60, "10:01 AM"},
                             Step{"America/New_York", 60, "11:31 PM"}}) {
        SCOPED_TRACE(testing::Message() << step.zone << " +" << step.secondsAfter);
        NSTimeZone::setDefaultTimeZone(NSTimeZone::timeZoneWithName(step.zone));
        trip->tData_->endDate_ = NSDate::dateWithTimeIntervalSince1970(halfPastFourUtc + step.secondsAfter);
        card->setMainViewData(std::make_shared<MainViewData>());
        EXPECT_EQ(card->destTimeLbl()->text(), step.shown);
    }
    // The default zone is shared by the whole process; without this reset later tests would run in
    // New York time. The loop above uses only EXPECT checks, so a failed step still gets here.
    NSTimeZone::setDefaultTimeZone(std::nullopt);
}

namespace {
// Takes a position in points and reads the image in pixels: at scale 2, x = 15.5 is pixel column
// 31. Fractions of a pixel are cut off.
RGBA8 pixel(const std::shared_ptr<UIImage>& image, CGFloat x, CGFloat y) {
    return image->pixelAt(static_cast<int>(x * image->scale()), static_cast<int>(y * image->scale()));
}
// Turns colour components from 0 to 1 into bytes, rounding to the nearest (0.5 gives 128). Alpha
// is set to 255 whatever the colour's own alpha, to match pixels drawn on an opaque card.
RGBA8 opaque(const std::shared_ptr<UIColor>& color) {
    auto byte = [](double c) { return static_cast<std::uint8_t>(std::lround(c * 255)); };
    return {byte(color->red()), byte(color->green()), byte(color->blue()), 255};
}
// Allows a difference of 2 in each channel, so rounding while drawing does not fail a colour
// check.
bool near(RGBA8 a, RGBA8 b) {
    return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2 && std::abs(a.a - b.a) <= 2;
}
}  // namespace

// The corner mark is a right triangle of the type's strip colour: the card's
// corner is rounded, the far side of the hypotenuse is the white card.
TEST_F(TripScreenTest, TheCornerMarkIsATriangleInTheTypesColour) {
    storeTrip(NSDate::date().dateByAddingTimeInterval(-3600), 10, "Medical");
    auto screen = showTripScreen();
    auto header = screen->mainView()->pieChartView();
    // The layer's colour is settled first, so a failing probe below points to the shape and not to
    // the colour.
    ASSERT_TRUE(header->triangleShapeLayer()->fillColor()->isEqual(MileConstants::medicalStripColor()));
    auto image = ViewRenderer::renderViewToImage(header, 2);
    ASSERT_TRUE(image);
    const CGFloat card = 15;  // the card's left edge in the header
    const RGBA8 strip = opaque(MileConstants::medicalStripColor());
    const RGBA8 white{255, 255, 255, 255};
    struct Probe {
        CGFloat x, y;
        bool marked;
        const char* where;
    };
    // Probes are in points from the card's top-left corner. The marked ones have x + y of at most
    // 22 and the unmarked ones of at least 32, so the hypotenuse must run between them. A mark
    // filled as a square would colour the point at 16, 16 and fail.
    for (const Probe& p : {Probe{5, 5, true, "inside"}, Probe{20, 2, true, "near the top tip"},
                           Probe{2, 20, true, "near the left tip"}, Probe{16, 16, false, "past the hypotenuse"},
                           Probe{22, 12, false, "the square's far side"}}) {
        SCOPED_TRACE(p.where);
        const RGBA8 seen = pixel(image, card + p.x, p.y);
        EXPECT_TRUE(near(seen, p.marked ? strip : white))
            << int(seen.r) << "," << int(seen.g) << "," << int(seen.b) << "," << int(seen.a);
    }
    EXPECT_FALSE(near(pixel(image, card + 0.5, 0.5), strip)) << "the top-left corner is rounded with the card";
    screen::render();
}

// The captions over the amounts show their whole line, the descender of
// the "p" in "Expenses" too, each time the trip screen shows.
TEST_F(TripScreenTest, TheCaptionsOverTheAmountsShowTheirWholeLine) {
    storeTrip(NSDate::date().dateByAddingTimeInterval(-3600), 10);
    auto screen = showTripScreen();
    auto header = screen->mainView()->pieChartView();
    for (const char* text : {"Deductions", "Expenses"}) {
        auto caption = screen::label(header, text);
        ASSERT_NE(caption, nullptr) << text;
        EXPECT_GE(caption->frame().size.height, caption->intrinsicContentSize().height) << text;
    }
    // Ink under the caption's first 15 points: the descender, drawn.
    auto expenses = screen::label(header, "Expenses");
    // The picture is of the whole header, so the caption's bounds are converted to the header's
    // coordinates before sampling.
    const CGRect frame = expenses->convertRect(expenses->bounds(), header);
    auto image = ViewRenderer::renderViewToImage(header, 2);
    ASSERT_TRUE(image);
    int inked = 0;
    // Half a point is one pixel at scale 2, so no row or column is skipped. A caption cut to 15
    // points has no rows here, leaving the count at 0 and failing the test.
    for (CGFloat y = frame.origin.y + 15.5; y < CGRectGetMaxY(frame); y += 0.5)
        for (CGFloat x = frame.origin.x; x < CGRectGetMaxX(frame); x += 0.5)
            inked += pixel(image, x, y).r < 200;
    EXPECT_GT(inked, 0) << "the descender of the p";
    screen::render();
}

// The in-progress spinner steps round once a second on the run loop's clock,
// and the picture follows it.
TEST_F(TripScreenTest, TheInProgressIndicatorTurnsWithTheClock) {
    storeTrip(NSDate::date().dateByAddingTimeInterval(-3600), 10);
    auto screen = showTripScreen();
    auto header = screen->mainView()->pieChartView();
    header->activityAnimate(true);
    auto spinner = header->dgIndiView();
    EXPECT_FALSE(spinner->isHidden());
    EXPECT_FALSE(header->inProgressLbl()->isHidden());
    ASSERT_TRUE(spinner->isAnimating());
    const int first = spinner->step();
    auto before = ViewRenderer::renderViewToImage(spinner, 2);
    RunLoop::main().advance(0.25);
    // A quarter of a second is three steps of a twelfth each. The modulo covers a start near the
    // end of the turn: from step 10 the spinner comes to step 1.
    EXPECT_EQ(spinner->step(), (first + 3) % ActivityIndicatorWidget::kSteps) << "a twelfth of a turn each 1/12 s";
    auto after = ViewRenderer::renderViewToImage(spinner, 2);
    ASSERT_TRUE(before && after);
    EXPECT_NE(before->argb32(), after->argb32()) << "the bright dot moved";
    // Together with the 0.25 s above this makes one full second, hence the step it started from.
    RunLoop::main().advance(0.75);
    EXPECT_EQ(spinner->step(), first) << "one turn a second";
    screen::render("in-progress");

    header->activityAnimate(false);
    EXPECT_TRUE(spinner->isHidden());
    EXPECT_TRUE(header->inProgressLbl()->isHidden());
    EXPECT_FALSE(spinner->isAnimating());
}

// New amounts fade in over 0.4 s, easing in; the fade ends on the clock.
TEST_F(TripScreenTest, TheAmountsFadeToTheirNewTexts) {
    storeTrip(NSDate::date().dateByAddingTimeInterval(-3600), 10);
    auto screen = showTripScreen();
    auto header = screen->mainView()->pieChartView();
    auto data = std::make_shared<MainViewData>();
    data->deductions_ = 12.5;
    data->tripExpenses_ = 3;
    header->setMainViewData_(data);
    header->reloadPieData();
    // The text changes at once; the transition on the label's layer only affects how the change is
    // drawn.
    EXPECT_EQ(header->deductionAmountLbl()->text(), "$ 12.50");
    for (const auto& label : {header->deductionAmountLbl(), header->expenseAmountLbl()}) {
        auto fade = std::dynamic_pointer_cast<CATransition>(label->layer()->animationForKey(kCATransition));
        ASSERT_TRUE(fade);
        EXPECT_EQ(fade->type(), kCATransitionFade);
        EXPECT_DOUBLE_EQ(fade->duration(), 0.4);
        EXPECT_EQ(fade->timingFunction(), kCAMediaTimingFunctionEaseIn);
    }
    // Just past the 0.4 s of the fade, when the layer must have dropped the animation.
    RunLoop::main().advance(0.41);
    EXPECT_FALSE(header->deductionAmountLbl()->layer()->animationForKey(kCATransition));
}

// The totals table: its rows, the amounts in the user's unit and currency,
// and a label counting up to its number.
TEST_F(TripScreenTest, TheTotalsTableShowsTheSummaryRowByRow) {
    auto table = MainTableView::create(CGRectMake(0, 80, 390, 200));
    window()->addSubview(table);
    EXPECT_EQ(table->rowTexts(), (std::vector<std::string>{"Distance Driven", "Deductions", "Expenses", "Total"}));
    // Before any data is set the distance already has its unit, while the total is a bare number
    // without currency.
    EXPECT_EQ(table->detailLabel(0)->text(), "0.0 mi");
    EXPECT_EQ(table->detailLabel(3)->text(), "0.0");
    auto data = std::make_shared<MainViewData>();
    // Exactly ten miles of 1609.344 m. The total is a field of its own in the data, set here to
    // the sum 6.55 + 2.50.
    data->meters_ = Decimal::fromString("16093.44");
    data->deductions_ = 6.55;
    data->tripExpenses_ = 2.5;
    data->totalExpense_ = 9.05;
    table->setMainViewData_(data);
    table->updateTableDetails();
    EXPECT_EQ(table->detailLabel(0)->text(), "10.0 mi");
    EXPECT_EQ(table->detailLabel(1)->text(), "$ 6.55");
    EXPECT_EQ(table->detailLabel(2)->text(), "$ 2.50");
    EXPECT_EQ(table->detailLabel(3)->text(), "$ 9.05");
    screen::render();

    auto total = table->detailLabel(3);
    // The count runs from 7.00 to 10.00 and must still be under way after 0.15 s and over by 0.35
    // s. Its text has no currency sign, which lets std::stod read it halfway.
    MainTableView::setLabelWithAnimation(total, 10);
    EXPECT_EQ(total->text(), "7.00") << "counting starts at 70 %";
    RunLoop::main().advance(0.15);
    const double halfway = std::stod(total->text());
    EXPECT_GT(halfway, 7.0);
    EXPECT_LT(halfway, 10.0);
    RunLoop::main().advance(0.2);
    EXPECT_EQ(total->text(), "10.00");
    EXPECT_FALSE(total->isCounting());
    table->removeFromSuperview();
}
