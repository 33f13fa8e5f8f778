/*
 * Sends mouse and keyboard events to date pickers, a text field with an accessory bar, and maps,
 * and checks what the controls make of them. Points are worked out in window coordinates from the
 * controls' own geometry, so the tests follow a change of row height or wheel layout. For pickers,
 * the tests compare the chosen date and the number of value-changed callbacks, which the fixture
 * counts in one shared field. For maps, they compare the camera before and after the input.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/NSCalendar.h"
#include "platform/maps/GMSMapView.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIDatePicker.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UIToolbar.h"
#include "tests/platform/window/WindowEvents.h"

namespace {

// Seconds are set to 0 so that dates can be compared exactly. The result is dereferenced without a
// check, so the parts must name a real date.
NSDate localDate(int year, int month, int day, int hour, int minute) {
    return *NSCalendar::currentCalendar().dateFromComponents(
        {.year = year, .month = month, .day = day, .hour = hour, .minute = minute, .second = 0});
}

// Date pickers, fields and maps under the window's mouse and keyboard.
class PointerControlsTest : public ScreenWindowTest {
protected:
    // The date is set before the target is added, so setting up the picker adds nothing to
    // changes_. The frame is 200 points high, which puts the middle row at y 100 in the picker.
    std::shared_ptr<UIDatePicker> addPicker(UIDatePickerMode mode, NSDate date) {
        auto picker = std::make_shared<UIDatePicker>(CGRectMake(30, 250, 330, 200));
        picker->setDatePickerMode(mode);
        picker->setDate(date);
        picker->addTarget(UIControlEventValueChanged, [this](const auto&) { ++changes_; });
        top()->view()->addSubview(picker);
        return picker;
    }
    // A point on `wheel`, `rows` rows below its middle (above when negative), in the window.
    static CGPoint onWheel(const std::shared_ptr<UIDatePicker>& picker, std::size_t wheel, double rows) {
        // A null target converts to window coordinates, which are what the mouse events carry.
        const CGRect column = picker->convertRect(picker->wheelRect(wheel), nullptr);
        return CGPointMake(CGRectGetMidX(column), CGRectGetMidY(column) + rows * UIDatePicker::kRowHeight);
    }
    // Row positions are in the picker's own coordinates. The first row whose centre lies within
    // half a row height of the middle wins, also when a half-turned wheel has two rows equally
    // near; with no such row the title is empty.
    static std::string middleTitle(const std::shared_ptr<UIDatePicker>& picker, std::size_t wheel) {
        const CGFloat middle = picker->bounds().size.height / 2;
        for (const auto& row : picker->rowsOfWheel(wheel))
            if (std::fabs(row.y - middle) <= UIDatePicker::kRowHeight / 2) return row.title;
        return "";
    }
    // Shared by the pickers a test adds, so a test that goes through several must set it back to 0
    // for each.
    int changes_ = 0;
};

TEST_F(PointerControlsTest, AWheelFollowsTheDragAndSettlesOnTheNearestRowWhenLetGo) {
    const NSDate start = localDate(2024, 3, 15, 12, 0);
    auto picker = addPicker(UIDatePickerModeDate, start);
    const CGPoint from = onWheel(picker, 1, 0);
    button(SDL_MOUSEBUTTONDOWN, from);
    // Dragging up brings later days to the middle. The two steps end 2.4 rows above the start, not
    // at the sum of 1.2 and 2.4: 15 + 2.4 is 17.4, and the nearest row is 17.
    motion(CGPointMake(from.x, from.y - 1.2 * UIDatePicker::kRowHeight));
    handle();
    // The pointer also strays 30 points sideways, which must not turn another wheel.
    motion(CGPointMake(from.x + 30, from.y - 2.4 * UIDatePicker::kRowHeight));
    handle();
    EXPECT_EQ(middleTitle(picker, 1), "17") << "the day wheel follows the pointer";
    EXPECT_EQ(middleTitle(picker, 0), "Mar") << "the others stay";
    EXPECT_EQ(picker->date(), start) << "nothing is chosen while the button is down";
    EXPECT_EQ(changes_, 0);
    screen::render("turning");
    button(SDL_MOUSEBUTTONUP, CGPointMake(from.x + 30, from.y - 2.4 * UIDatePicker::kRowHeight));
    handle();
    EXPECT_EQ(picker->date(), localDate(2024, 3, 17, 12, 0));
    EXPECT_EQ(changes_, 1);
    EXPECT_EQ(middleTitle(picker, 1), "17");
}

TEST_F(PointerControlsTest, EachWayOfTurningAWheelChangesItsFieldOnly) {
    enum Way { Drag, Wheel, Click };
    struct Case {
        const char* what;
        UIDatePickerMode mode;
        std::size_t wheel;
        Way way;
        double rows;  // down the wheel: later values come to the middle
        NSDate expected;
    };
    const NSDate noon = localDate(2024, 3, 15, 12, 0);
    // Wheels that go round leave the larger fields alone. Twenty days after March 15 would be 35,
    // and 35 - 31 gives March 4; four months before March is November of the same year, 2024. The
    // AM/PM wheel does not go round, so dragging past PM changes nothing.
    const Case cases[] = {
        {"a day by a notch", UIDatePickerModeDate, 1, Wheel, 1, localDate(2024, 3, 16, 12, 0)},
        {"the day goes round in its month", UIDatePickerModeDate, 1, Wheel, 20, localDate(2024, 3, 4, 12, 0)},
        {"the month above", UIDatePickerModeDate, 0, Click, -1, localDate(2024, 2, 15, 12, 0)},
        {"the month goes round in its year", UIDatePickerModeDate, 0, Drag, -4, localDate(2024, 11, 15, 12, 0)},
        {"a year back", UIDatePickerModeDate, 2, Drag, -1, localDate(2023, 3, 15, 12, 0)},
        {"the hour keeps the afternoon", UIDatePickerModeTime, 0, Drag, 3, localDate(2024, 3, 15, 15, 0)},
        {"a minute", UIDatePickerModeTime, 1, Wheel, 1, localDate(2024, 3, 15, 12, 1)},
        {"the morning", UIDatePickerModeTime, 2, Click, -1, localDate(2024, 3, 15, 0, 0)},
        {"nothing after PM", UIDatePickerModeTime, 2, Drag, 2, noon},
        {"the middle row is chosen already", UIDatePickerModeDate, 1, Click, 0, noon},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share the counter, and each is checked against 0 or 1.
        changes_ = 0;
        auto picker = addPicker(c.mode, noon);
        switch (c.way) {
            // The pointer moves against the rows: to bring the row below into the middle, the drag
            // goes up by one row, hence the minus sign. The mouse wheel is negated for the same
            // reason. A click is a drag that ends where it began, on the wanted row itself.
            case Drag: drag(onWheel(picker, c.wheel, 0), onWheel(picker, c.wheel, -c.rows)); break;
            case Wheel: wheel(onWheel(picker, c.wheel, 0), static_cast<float>(-c.rows)); break;
            case Click: drag(onWheel(picker, c.wheel, c.rows), onWheel(picker, c.wheel, c.rows)); break;
        }
        EXPECT_EQ(picker->date(), c.expected);
        // Input that leaves the date as it was must not report a change.
        EXPECT_EQ(changes_, c.expected == noon ? 0 : 1);
        picker->removeFromSuperview();
    }
}

TEST_F(PointerControlsTest, AWheelStopsAtTheLimitsAndADisabledOneDoesNotTurn) {
    const NSDate start = localDate(2024, 3, 15, 12, 0);
    auto picker = addPicker(UIDatePickerModeDate, start);
    picker->setMinimumDate(localDate(2024, 3, 14, 0, 0));
    picker->setMaximumDate(localDate(2024, 3, 20, 0, 0));
    // 15 - 3 is the 12th, so the date is held at the minimum itself. That is why the expected time
    // is 0:00 and not the noon it started from.
    wheel(onWheel(picker, 1, 0), 3);  // three days back: before the minimum
    EXPECT_EQ(picker->date(), localDate(2024, 3, 14, 0, 0));
    EXPECT_EQ(changes_, 1);
    // The expected value looks at the lower limit alone, so it fits only while the rows around the
    // 14th do not reach past the 20th.
    for (const auto& row : picker->rowsOfWheel(1))
        EXPECT_EQ(row.selectable, std::stoi(row.title) >= 14) << row.title;
    picker->setEnabled(false);
    // Both gestures would move the date if the picker were enabled; the count staying at 1 shows
    // that neither got through.
    drag(onWheel(picker, 1, 0), onWheel(picker, 1, -2));
    wheel(onWheel(picker, 1, 0), -1);
    EXPECT_EQ(changes_, 1);
}

TEST_F(PointerControlsTest, TheFieldBeingEditedShowsItsBarAtTheFootOfTheWindowWhereItTakesClicks) {
    int done = 0;
    auto bar = std::make_shared<UIToolbar>(CGRectMake(0, 0, 120, 44));
    bar->setItems({std::make_shared<UIBarButtonItem>(UIBarButtonSystemItemFlexibleSpace, nullptr),
                   std::make_shared<UIBarButtonItem>("Done", UIBarButtonItemStylePlain, [&done] { ++done; })});
    auto field = std::make_shared<UITextField>(CGRectMake(20, 200, 200, 40));
    field->setBorderStyle(UITextBorderStyleRoundedRect);
    field->setInputAccessoryView(bar);
    top()->view()->addSubview(field);
    EXPECT_EQ(bar->window(), nullptr) << "not while nobody edits";

    click(field);
    ASSERT_TRUE(field->isEditing());
    // An SDL2 text event holds at most 31 bytes and a terminator, so this line of 46 goes in two
    // pieces.
    text("A rather long line ");
    text("that does not fit the field");
    const CGSize screenSize = UIScreen::mainScreen().bounds().size;
    // The bar was made 120 points wide; while shown it is stretched to the screen's width and
    // keeps its height of 44.
    EXPECT_EQ(onScreen(bar), CGRectMake(0, screenSize.height - 44, screenSize.width, 44));
    screen::render("field with its bar");
    auto doneButton = screen::button(bar, "Done");
    ASSERT_NE(doneButton, nullptr);
    EXPECT_GT(onScreen(doneButton).origin.x, screenSize.width / 2)
        << "the flexible space pushes it to the right";
    click(doneButton);
    EXPECT_EQ(done, 1);

    field->resignFirstResponder();
    EXPECT_EQ(bar->window(), nullptr);
}

TEST_F(PointerControlsTest, AMapPansUnderADragAndZoomsWithTheWheelWhereItsSettingsLetIt) {
    const GMSCameraPosition start = GMSCameraPosition::cameraWithLatitude(40.7, -74.0, 12);
    auto map = GMSMapView::mapWithFrame(CGRectMake(0, 150, 390, 500), start);
    top()->view()->addSubview(map);
    const CGPoint middle = CGPointMake(195, 400);
    // Remembers which place on the map lies under the pointer before the drag. Afterwards that
    // same place must project to the pointer's new position, which tests direction and distance
    // together.
    const CLLocationCoordinate2D underPointer = map->coordinateForPoint(map->convertPoint_fromView(middle, nullptr));

    drag(middle, CGPointMake(middle.x + 80, middle.y - 60));
    const CGPoint now = map->pointForCoordinate(underPointer);
    const CGPoint expected = map->convertPoint_fromView(CGPointMake(middle.x + 80, middle.y - 60), nullptr);
    EXPECT_NEAR(now.x, expected.x, 0.5) << "the ground under the pointer moved with it";
    EXPECT_NEAR(now.y, expected.y, 0.5);
    EXPECT_EQ(map->camera().zoom, start.zoom);

    wheel(middle, 2);
    // Zoom is a base 2 logarithm of the map's scale. Each notch multiplies the scale by
    // kWheelZoom, so two notches add twice its logarithm.
    EXPECT_NEAR(map->camera().zoom, start.zoom + 2 * std::log2(PointerTouchInterpreter::kWheelZoom), 1e-4);
    // Forty notches out go well past the range, so the zoom must stop exactly at the minimum.
    wheel(middle, -40);
    EXPECT_EQ(map->camera().zoom, kGMSMinZoomLevel);
    screen::render("zoomed out");

    map->settings().scrollGestures = false;
    map->settings().zoomGestures = false;
    const GMSCameraPosition held = map->camera();
    drag(middle, CGPointMake(middle.x + 80, middle.y));
    wheel(middle, 2);
    EXPECT_EQ(map->camera().target.latitude, held.target.latitude);
    EXPECT_EQ(map->camera().target.longitude, held.target.longitude);
    EXPECT_EQ(map->camera().zoom, held.zoom);
}

// A small map that leaves gestures to the views around it: a drag on it
// scrolls the list it lies in.
TEST_F(PointerControlsTest, AMapThatDoesNotConsumeGesturesLeavesTheDragToItsScrollView) {
    auto scroll = std::make_shared<UIScrollView>(CGRectMake(0, 100, 390, 500));
    scroll->setContentSize(CGSizeMake(390, 2000));
    top()->view()->addSubview(scroll);
    const GMSCameraPosition start = GMSCameraPosition::cameraWithLatitude(40.7, -74.0, 12);
    auto map = GMSMapView::mapWithFrame(CGRectMake(10, 10, 370, 200), start);
    map->settings().consumesGesturesInView = false;
    scroll->addSubview(map);
    // The scroll view starts at y 100 and the map 10 points into it, so the map spans 110 to 310
    // in the window and the drag begins on it. Moving up from 250 to 150 scrolls by 100.
    drag(CGPointMake(195, 250), CGPointMake(195, 150));
    EXPECT_EQ(scroll->contentOffset().y, 100);
    EXPECT_EQ(map->camera().target.latitude, start.target.latitude);
}

}  // namespace
