#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <tuple>
#include <typeinfo>
#include <vector>

#include "app/launch/LeftViewCtrl.h"
#include "app/launch/RightViewCtrl.h"
#include "app/launch/TabletDevice.h"
#include "app/launch/ZovSplitViewCtrl.h"
#include "catalog/screens/MerchantDetailsView.h"
#include "catalog/screens/MileageRatesViewController.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/graphics/AnimatedImage.h"
#include "platform/graphics/AnimatedImageView.h"
#include "platform/graphics/Bundle.h"
#include "platform/ui/AlertSheetView.h"
#include "platform/maps/GMSMapView.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UINavigationBar.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UISegmentedControl.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UIToolbar.h"
#include "platform/window/ScreenWindow.h"
#include "reports/screens/ExportReportViewCtrl.h"
#include "shell/onboarding/OnboardingAnimation.h"
#include "shell/onboarding/OnboardingViewController.h"
#include "shell/onboarding/WelcomeViewController.h"
#include "store/AppNotifications.h"
#include "store/AppSettingManager.h"
#include "tests/app/walker/WalkerTable.h"
#include "tests/app/walker/AppWindowTest.h"
#include "tests/app/walker/WindowWalker.h"
#include "trips/history/HistoryFilterView.h"
#include "trips/history/SwipeTableViewCell.h"
#include "trips/maps/ZVMapSmallView.h"
#include "trips/screen/MainPieChartView.h"

// The tablet's split view as a person walks it in the window: every screen a
// page opens lies where it belongs, and what is laid over the window dims and
// blocks all of it.
namespace {

// The tablet held sideways: the side menu, then the page column to the window's right edge.
const CGRect kWindow = CGRectMake(0, 0, 1024, 768);
const CGRect kColumn = CGRectMake(256, 0, 768, 768);

// Where what a path opens belongs.
enum class Place {
    Page,    // a page in the page column; nothing lies over the window
    Column,  // laid over the whole window, dimming and blocking it, its content in the page column
    Window,  // laid over the whole window and across all of it
};

// A further check of what was opened, given the view clicked last.
using Check = void (*)(const std::shared_ptr<UIView>& opened, const std::shared_ptr<UIView>& clicked);

struct Opened {
    const char* name;
    const char* menuRow;
    std::vector<Step> steps;
    Place place;
    Check also = nullptr;
};

inline void PrintTo(const Opened& opened, std::ostream* out) { *out << opened.name; }

CGRect intersection(CGRect a, CGRect b) {
    const CGFloat x = std::max(CGRectGetMinX(a), CGRectGetMinX(b));
    const CGFloat y = std::max(CGRectGetMinY(a), CGRectGetMinY(b));
    const CGFloat right = std::min(CGRectGetMaxX(a), CGRectGetMaxX(b));
    const CGFloat bottom = std::min(CGRectGetMaxY(a), CGRectGetMaxY(b));
    return right > x && bottom > y ? CGRectMake(x, y, right - x, bottom - y) : CGRectZero;
}

bool covers(CGRect outer, CGRect inner) {
    return CGRectGetMinX(outer) <= CGRectGetMinX(inner) + 0.5 && CGRectGetMinY(outer) <= CGRectGetMinY(inner) + 0.5 &&
           CGRectGetMaxX(outer) >= CGRectGetMaxX(inner) - 0.5 && CGRectGetMaxY(outer) >= CGRectGetMaxY(inner) - 0.5;
}

std::string nameOf(const UIView& view) {
    if (auto label = dynamic_cast<const UILabel*>(&view)) return "label \"" + label->text() + "\"";
    return typeid(view).name();
}

std::string pointText(CGPoint point) {
    return std::to_string(static_cast<int>(point.x)) + "," + std::to_string(static_cast<int>(point.y));
}

// Points over the whole window, 64 apart.
std::vector<CGPoint> windowGrid() {
    std::vector<CGPoint> points;
    for (CGFloat y = 8; y < kWindow.size.height; y += 64)
        for (CGFloat x = 8; x < kWindow.size.width; x += 64) points.push_back(CGPointMake(x, y));
    return points;
}

bool visiblyColoured(const UIView& view) {
    auto colour = view.backgroundColor();
    return colour && colour->alpha() * view.alpha() > 0.05;
}

// What `view` and its subviews draw (texts, images, coloured grounds) that
// reaches out of `area` (window coordinates), leaving out what covers the
// whole window (a backdrop, a full-window screen's ground). Drawing is cut by
// the views that clip. Across, nothing may leave the area; down, what is laid
// over the whole window must stay in it, while pages pass the window's foot by
// the status bar's strip and are cut there.
void collectOutside(const std::shared_ptr<UIView>& view, CGRect area, bool down, std::vector<std::string>& outside,
                    CGRect clip = CGRectMake(-1e6, -1e6, 2e6, 2e6)) {
    if (!view || view->isHidden() || view->alpha() < 0.01) return;
    const CGRect frame = view->convertRect(view->bounds(), nullptr);
    auto label = std::dynamic_pointer_cast<UILabel>(view);
    auto image = std::dynamic_pointer_cast<UIImageView>(view);
    CGRect drawn = CGRectZero;
    if (label && !label->text().empty()) {
        // A label's frame may be wider than its text: where the text is drawn counts.
        CGRect text = view->bounds();
        const CGFloat width = std::min(label->intrinsicContentSize().width, text.size.width);
        if (label->textAlignment() == NSTextAlignment::Center)
            text.origin.x += (text.size.width - width) / 2;
        else if (label->textAlignment() == NSTextAlignment::Right)
            text.origin.x += text.size.width - width;
        text.size.width = width;
        drawn = view->convertRect(text, nullptr);
    } else if ((image && image->image()) || (visiblyColoured(*view) && !covers(frame, kWindow))) {
        drawn = frame;
    }
    drawn = intersection(drawn, clip);
    if (!CGRectIsEmpty(drawn)) {
        const bool across =
            CGRectGetMinX(drawn) >= CGRectGetMinX(area) - 0.5 && CGRectGetMaxX(drawn) <= CGRectGetMaxX(area) + 0.5;
        const bool inside =
            !down || (CGRectGetMinY(drawn) >= -0.5 && CGRectGetMaxY(drawn) <= CGRectGetMaxY(area) + 0.5);
        if (!across || !inside) outside.push_back(nameOf(*view));
    }
    if (view->clipsToBounds()) clip = intersection(clip, frame);
    for (const auto& child : view->subviews()) collectOutside(child, area, down, outside, clip);
}

// Lists that start at the left of `area` and stop short of its right: a blank strip beside them.
void collectShortLists(const std::shared_ptr<UIView>& view, CGRect area, std::vector<std::string>& shortLists) {
    if (!view || view->isHidden() || view->alpha() < 0.01) return;
    if (std::dynamic_pointer_cast<UITableView>(view)) {
        const CGRect frame = view->convertRect(view->bounds(), nullptr);
        if (std::abs(CGRectGetMinX(frame) - CGRectGetMinX(area)) < 0.5 &&
            CGRectGetMaxX(frame) < CGRectGetMaxX(area) - 0.5)
            shortLists.push_back("a list ending at x " + std::to_string(static_cast<int>(CGRectGetMaxX(frame))));
        return;
    }
    for (const auto& child : view->subviews()) collectShortLists(child, area, shortLists);
}

// Whether something of `view` (leaving out `skipped`) that is seen draws at
// `point` of the window: with `groundOnly`, a coloured ground (or a bar's, or a
// map's), which hides what lies under it.
bool drawsAt(const std::shared_ptr<UIView>& view, CGPoint point, const UIView* skipped, bool groundOnly,
             CGFloat alpha = 1, CGRect clip = CGRectMake(-1e6, -1e6, 2e6, 2e6)) {
    if (!view || view.get() == skipped || view->isHidden()) return false;
    alpha *= view->alpha();
    if (alpha < 0.01) return false;
    const CGRect frame = view->convertRect(view->bounds(), nullptr);
    if (view->clipsToBounds()) clip = intersection(clip, frame);
    if (!CGRectContainsPoint(clip, point)) return false;
    CGRect ground = frame;
    // A navigation bar's ground reaches up behind the status bar.
    if (std::dynamic_pointer_cast<UINavigationBar>(view) && view->superview()) {
        const CGFloat top = view->superview()->convertRect(view->superview()->bounds(), nullptr).origin.y;
        ground = CGRectMake(frame.origin.x, top, frame.size.width, CGRectGetMaxY(frame) - top);
    }
    const bool bar = std::dynamic_pointer_cast<UINavigationBar>(view) || std::dynamic_pointer_cast<UIToolbar>(view);
    if (bar && CGRectContainsPoint(ground, point)) return true;
    if (CGRectContainsPoint(frame, point)) {
        auto colour = view->backgroundColor();
        if ((colour && colour->alpha() * alpha > 0.05) || std::dynamic_pointer_cast<GMSMapView>(view)) return true;
        if (!groundOnly) {
            auto label = std::dynamic_pointer_cast<UILabel>(view);
            auto image = std::dynamic_pointer_cast<UIImageView>(view);
            if ((label && !label->text().empty()) || (image && image->image())) return true;
        }
    }
    for (const auto& child : view->subviews())
        if (drawsAt(child, point, skipped, groundOnly, alpha, clip)) return true;
    return false;
}

// Points of the window where what lies under `opened` is seen as it is: not
// covered by the dimmed backdrop or the ground of what was opened.
std::vector<std::string> undimmedUnder(const std::shared_ptr<UIView>& opened) {
    std::vector<std::string> points;
    for (const CGPoint point : windowGrid()) {
        bool under = false;
        for (const auto& window : UIApplication::sharedApplication().windows())
            if (!window->isHidden())
                for (const auto& view : window->subviews()) under = under || drawsAt(view, point, opened.get(), false);
        if (under && !drawsAt(opened, point, nullptr, true)) points.push_back(pointText(point));
    }
    return points;
}

// Points of the window where a click reaches what lies under `opened`.
std::vector<std::string> liveUnder(const std::shared_ptr<UIView>& opened) {
    std::vector<std::string> points;
    for (const CGPoint point : windowGrid()) {
        auto hit = UIApplication::sharedApplication().hitTest(point);
        if (!hit || (hit != opened && !hit->isDescendantOfView(opened))) points.push_back(pointText(point));
    }
    return points;
}

// --- Further checks ----------------------------------------------------------------

// The "Filter by" card hangs under the period's title that was clicked.
void hangsUnderTheTitle(const std::shared_ptr<UIView>& opened, const std::shared_ptr<UIView>& clicked) {
    auto chooser = std::dynamic_pointer_cast<HistoryFilterView>(opened);
    ASSERT_NE(chooser, nullptr) << nameOf(*opened);
    ASSERT_NE(clicked, nullptr);
    const CGRect card = chooser->popupView()->convertRect(chooser->popupView()->bounds(), nullptr);
    const CGRect title = clicked->convertRect(clicked->bounds(), nullptr);
    EXPECT_NEAR(CGRectGetMidX(card), CGRectGetMidX(title), 1) << "card " << card << ", title " << title;
}

// The page's period title is in the middle of the page column.
void periodCentredOnThePage(const std::shared_ptr<UIView>& page, const std::shared_ptr<UIView>&) {
    auto title = screen::button(page, "Mar 2024");
    ASSERT_NE(title, nullptr);
    EXPECT_NEAR(CGRectGetMidX(title->convertRect(title->bounds(), nullptr)), CGRectGetMidX(kColumn), 1);
}

// Each rate row's value and arrow lie inside the row, on the page column.
void ratesLieInTheirRows(const std::shared_ptr<UIView>& page, const std::shared_ptr<UIView>&) {
    page->layoutIfNeeded();  // the list puts its rows in on its next layout
    std::vector<std::shared_ptr<MileageRatesTableViewCell>> rows;
    std::function<void(const std::shared_ptr<UIView>&)> collect = [&](const std::shared_ptr<UIView>& view) {
        if (auto row = std::dynamic_pointer_cast<MileageRatesTableViewCell>(view)) rows.push_back(row);
        for (const auto& child : view->subviews()) collect(child);
    };
    collect(page);
    ASSERT_EQ(rows.size(), 5u);
    for (const auto& row : rows) {
        const CGRect cell = row->convertRect(row->bounds(), nullptr);
        const CGRect room = intersection(cell, kColumn);
        for (const auto& part : {std::shared_ptr<UIView>(row->detailTextField_),
                                 std::shared_ptr<UIView>(row->rightArrowImageView_)}) {
            const CGRect at = part->convertRect(part->bounds(), nullptr);
            EXPECT_TRUE(covers(room, at)) << row->textLabel_->text() << ": " << nameOf(*part) << " at " << at
                                          << ", the row shown at " << room;
        }
    }
}

// The "Years" sheet opens with the year on show, the current one, in sight.
void showsTheCurrentYear(const std::shared_ptr<UIView>& opened, const std::shared_ptr<UIView>&) {
    auto sheet = std::dynamic_pointer_cast<AlertSheetView>(opened);
    ASSERT_NE(sheet, nullptr) << nameOf(*opened);
    auto year = sheet->buttonTitled("2024");
    ASSERT_NE(year, nullptr);
    const CGRect box = sheet->box()->convertRect(sheet->box()->bounds(), nullptr);
    const CGRect list = year->superview()->convertRect(year->superview()->bounds(), nullptr);
    const CGRect at = year->convertRect(year->bounds(), nullptr);
    const CGRect shown = intersection(box, list);
    EXPECT_TRUE(covers(shown, at)) << "2024 at " << at << ", the list shown at " << shown;
}

// --- Finders of what shows no words ---------------------------------------------------

// The button at the `left` or right end of the front page's navigation bar.
std::shared_ptr<UIView> barButton(WindowWalker& walker, bool left) {
    return walker.shown([left](const UIView& view) {
        if (!dynamic_cast<const UIButton*>(&view)) return false;
        for (auto above = view.superview(); above; above = above->superview())
            if (std::dynamic_pointer_cast<UINavigationBar>(above)) {
                const CGFloat x = view.convertRect(view.bounds(), above).origin.x;
                return left ? x < above->bounds().size.width / 3 : x > above->bounds().size.width * 2 / 3;
            }
        return false;
    });
}
std::shared_ptr<UIView> rightBarButton(WindowWalker& walker) { return barButton(walker, false); }
std::shared_ptr<UIView> leftBarButton(WindowWalker& walker) { return barButton(walker, true); }

// The location button, which shows only while detection is off.
std::shared_ptr<UIView> locationButton(WindowWalker& walker) {
    AppSettingManager::setIsAutoDetect(false);
    NSNotificationCenter::defaultCenter().postNotificationName(kAutoDetectSwitchChanged);
    walker.handle();
    return leftBarButton(walker);
}

// A button of the front-most trip card of the history.
std::function<std::shared_ptr<UIView>(WindowWalker&)> cardButton(
    std::shared_ptr<UIButton> SwipeTableViewCell::*button) {
    return [button](WindowWalker& walker) {
        return walker.shown([button](const UIView& view) {
            for (auto above = view.superview(); above; above = above->superview())
                if (auto cell = std::dynamic_pointer_cast<SwipeTableViewCell>(above))
                    return ((*cell).*button).get() == &view;
            return false;
        });
    };
}

// The trip's type (or purpose) in the trips page's header.
std::shared_ptr<UIView> tripType(WindowWalker& walker) {
    auto header =
        walker.shown([](const UIView& view) { return dynamic_cast<const MainPieChartView*>(&view) != nullptr; });
    return header ? std::static_pointer_cast<MainPieChartView>(header)->mileageTypeButton() : nullptr;
}

std::shared_ptr<UIView> smallMap(WindowWalker& walker) {
    return walker.shown([](const UIView& view) { return dynamic_cast<const ZVMapSmallView*>(&view) != nullptr; });
}

// Where the segment titled `words` of the front-most segmented control lies
// (the control draws its titles itself): a mark over it, taking no touch.
std::function<std::shared_ptr<UIView>(WindowWalker&)> segment(std::string words) {
    return [words](WindowWalker& walker) -> std::shared_ptr<UIView> {
        auto control = std::dynamic_pointer_cast<UISegmentedControl>(
            walker.shown([](const UIView& view) { return dynamic_cast<const UISegmentedControl*>(&view) != nullptr; }));
        if (!control) return nullptr;
        const CGFloat width = control->bounds().size.width / static_cast<CGFloat>(control->numberOfSegments());
        for (long i = 0; i < control->numberOfSegments(); ++i)
            if (control->titleForSegmentAtIndex(i) == words) {
                auto mark = std::make_shared<UIView>(
                    CGRectMake(width * static_cast<CGFloat>(i), 0, width, control->bounds().size.height));
                mark->setUserInteractionEnabled(false);
                control->addSubview(mark);
                return mark;
            }
        return nullptr;
    };
}

// The merchant editor's button that opens the place search.
std::shared_ptr<UIView> merchantSearchButton(WindowWalker& walker) {
    auto editor =
        walker.shown([](const UIView& view) { return dynamic_cast<const MerchantDetailsView*>(&view) != nullptr; });
    return editor ? std::static_pointer_cast<MerchantDetailsView>(editor)->searchButton() : nullptr;
}

const Step kAddTrip = click("the bar's + button", rightBarButton);
const Step kProfile = click("the profile button", rightBarButton);
const Step kExport = click("Export PDF/CSV Report");

// Every screen a page opens in the split view, and where it belongs: what a
// page opens lies on the page column, what a full-window screen opens and
// what is drawn over the whole screen (alerts, sheets, the presented
// screens) across the window.
const std::vector<Opened>& openedTable() {
    static const std::vector<Opened> table = {
        // The trips page.
        {"trips-add-trip", "Trips", {kAddTrip}, Place::Window},
        {"trips-add-trip-mileage-category", "Trips", {kAddTrip, click("Mileage category")}, Place::Window},
        {"trips-add-trip-address", "Trips", {kAddTrip, click("Address")}, Place::Window},
        {"trips-add-trip-expenses", "Trips", {kAddTrip, click("Expenses")}, Place::Window},
        {"trips-add-trip-expenses-add",
         "Trips",
         {kAddTrip, click("Expenses"), click("Add an Expense", buttonCaptioned("Add an Expense"))},
         Place::Window},
        {"trips-add-trip-merchants", "Trips", {kAddTrip, click("Merchants")}, Place::Window},
        {"trips-add-trip-notes", "Trips", {kAddTrip, click("Notes")}, Place::Window},
        {"trips-add-trip-vehicle", "Trips", {kAddTrip, click("Vehicle")}, Place::Window},
        {"trips-add-trip-start-date", "Trips", {kAddTrip, click("Start date")}, Place::Window},
        {"trips-add-expense", "Trips", {click("+ Expense")}, Place::Window},
        {"trips-add-expense-category", "Trips", {click("+ Expense"), click("Category")}, Place::Window},
        {"trips-add-expense-date", "Trips", {click("+ Expense"), click("Date")}, Place::Window},
        {"trips-add-expense-image", "Trips", {click("+ Expense"), click("Image receipt")}, Place::Window},
        {"trips-edit-trip", "Trips", {click("Tap to edit")}, Place::Window},
        {"trips-mileage-type", "Trips", {click("the trip's type", tripType)}, Place::Column},
        {"trips-notes", "Trips", {click("Notes")}, Place::Column},
        {"trips-map", "Trips", {click("the map", smallMap)}, Place::Window},
        {"trips-tracking", "Trips", {click("the location button, detection off", locationButton)}, Place::Window},
        // The history page.
        {"history-filter-by", "History", {click("Mar 2024")}, Place::Column, hangsUnderTheTitle},
        {"history-sort-by", "History", {click("Sort")}, Place::Column},
        {"history-card-mileage-type",
         "History",
         {click("a card's type", cardButton(&SwipeTableViewCell::categoryBtn_))},
         Place::Column},
        {"history-card-date",
         "History",
         {click("a card's date", cardButton(&SwipeTableViewCell::dateBtn_))},
         Place::Column},
        {"history-card-vehicle",
         "History",
         {click("a card's vehicle", cardButton(&SwipeTableViewCell::vehicleBtn_))},
         Place::Column},
        {"history-card-trash",
         "History",
         {click("a card's trash", cardButton(&SwipeTableViewCell::deleteBtn_))},
         Place::Window},
        {"history-card-editor", "History", {click("9:00 AM")}, Place::Window},
        // The reports page.
        {"reports-export", "Reports", {kExport}, Place::Page},
        {"reports-export-mileage-type", "Reports", {kExport, click("Mileage Type")}, Place::Window},
        {"reports-export-report-options", "Reports", {kExport, click("Report Options")}, Place::Column},
        {"reports-export-custom-range",
         "Reports",
         {kExport, click("Custom Range", segment("Custom Range"))},
         Place::Column},
        {"reports-export-send-without-name",
         "Reports",
         {kExport, click("Send PDF / CSV Report via Email")},
         Place::Window},
        {"reports-export-preview", "Reports", {kExport, click("Preview")}, Place::Page},
        {"reports-year-to-date", "Reports", {click("Year to Date Report")}, Place::Page},
        {"reports-year-to-date-filter-by",
         "Reports",
         {click("Year to Date Report"), click("2024")},
         Place::Column,
         hangsUnderTheTitle},
        {"reports-top-expense", "Reports", {click("Top Expense Report")}, Place::Page, periodCentredOnThePage},
        {"reports-top-expense-filter-by",
         "Reports",
         {click("Top Expense Report"), click("Mar 2024")},
         Place::Column,
         hangsUnderTheTitle},
        {"reports-top-expense-trip", "Reports", {click("Top Expense Report"), click("9:00 AM")}, Place::Window},
        {"reports-top-expense-trip-expense",
         "Reports",
         {click("Top Expense Report"), click("9:00 AM"), click("Parking")},
         Place::Window},
        // The settings page.
        {"settings-profile", "Settings", {kProfile}, Place::Window},
        {"settings-profile-change-password", "Settings", {kProfile, click("Change Password")}, Place::Window},
        {"settings-profile-sign-out", "Settings", {kProfile, click("Sign out")}, Place::Window},
        {"settings-support", "Settings", {click("Support")}, Place::Window},
        {"settings-backup", "Settings", {click("Backup / Restore")}, Place::Page},
        {"settings-email-backup", "Settings", {click("Backup / Restore"), click("Email Backup")}, Place::Page},
        {"settings-backup-now",
         "Settings",
         {click("Backup / Restore"), click("Email Backup"), click("Backup Now")},
         Place::Window},
        {"settings-mileage-settings", "Settings", {click("Mileage Settings")}, Place::Page},
        {"settings-vehicles", "Settings", {click("Mileage Settings"), click("Vehicles")}, Place::Page},
        {"settings-add-vehicle",
         "Settings",
         {click("Mileage Settings"), click("Vehicles"), click("Add a Vehicle", buttonCaptioned("Add a Vehicle"))},
         Place::Column},
        {"settings-merchants", "Settings", {click("Mileage Settings"), click("Merchants")}, Place::Page},
        {"settings-add-merchant",
         "Settings",
         {click("Mileage Settings"), click("Merchants"), click("Add a Merchant", buttonCaptioned("Add a Merchant"))},
         Place::Window},
        {"settings-add-merchant-search",
         "Settings",
         {click("Mileage Settings"), click("Merchants"), click("Add a Merchant", buttonCaptioned("Add a Merchant")),
          click("the place search", merchantSearchButton)},
         Place::Window},
        {"settings-expense-category", "Settings", {click("Mileage Settings"), click("Expense category")}, Place::Page},
        {"settings-add-category",
         "Settings",
         {click("Mileage Settings"), click("Expense category"),
          click("Add a Category", buttonCaptioned("Add a Category"))},
         Place::Column},
        {"settings-mileage-rates",
         "Settings",
         {click("Mileage Settings"), click("Mileage rates")},
         Place::Page,
         ratesLieInTheirRows},
        {"settings-mileage-rates-year",
         "Settings",
         {click("Mileage Settings"), click("Mileage rates"), click("Year")},
         Place::Column,
         showsTheCurrentYear},
        {"settings-currency", "Settings", {click("Mileage Settings"), click("Currency")}, Place::Page},
        {"settings-capture-short-trips", "Settings", {click("Capture Short Trips")}, Place::Page},
        {"settings-alerts", "Settings", {click("Alerts")}, Place::Page},
        {"settings-info", "Settings", {click("Info")}, Place::Page},
    };
    return table;
}

// The application on a tablet in its window on SDL's dummy display; every
// click goes in through SDL's event queue.
class SplitViewWindowTest : public AppWindowTest {
protected:
    void SetUp() override {
        AppWindowTest::SetUp();
        holdAsTablet();
    }

    // A signed-in user's application on 15 March 2024 at noon, with three trips
    // of this month, the last with a parking expense.
    void launchSignedIn() {
        signedUpUser();
        clock().set(ZVDateTimeUtils::dateWithYear(2024, 3, 15, 12, 0, 0).timeIntervalSince1970());
        launch();
        ASSERT_NE(split(), nullptr);
        for (auto [day, name, meters] : {std::tuple{14, "Client visit", "16093.44"},
                                         std::tuple{12, "Supplies", "8046.72"}, std::tuple{4, "Bank", "3218.688"}})
            storeTrip(ZVDateTimeUtils::dateWithYear(2024, 3, day, 9, 0, 0), name, meters);
        std::shared_ptr<TripDataEx> visit;
        for (const auto& trip : std::make_shared<TripDataDBInterface>()->getTripsByDate(NSDate::date(), "Month"))
            if (trip->tData_->tripName_ == "Client visit") visit = trip;
        ASSERT_NE(visit, nullptr);
        auto expense = std::make_shared<ExpenseData>();
        expense->amount_ = Decimal::fromString("12.50");
        expense->categoryName_ = "Parking";
        visit->expenseDataList_.push_back(expense);
        visit->consolidatedExpenseList_ = std::make_shared<ConsolidatedExpenseList>();
        visit->consolidatedExpenseList_->insertExpenseList_.push_back(expense);
        std::make_shared<TripDataDBInterface>()->update(visit);
        NSNotificationCenter::defaultCenter().postNotificationName(kAppRefreshNotification);
        // One pixel a point for the window; pictures are taken at the tablet's scale.
        ASSERT_NO_FATAL_FAILURE(openWindow());
    }
    void picture(const std::string& name = "") {
        UIScreen::mainScreen().setScale(2);
        screen::render(name);
        UIScreen::mainScreen().setScale(1);
    }

    std::shared_ptr<ZovSplitViewCtrl> split() const { return app_->rootController()->splitViewCtrl(); }
    void chooseMenuRow(const std::string& words) {
        auto row = walker_->shownIn(split()->leftView()->view(), words);
        ASSERT_NE(row, nullptr) << "no menu row " << words;
        walker_->click(row);
    }
    // Clicks each step's view; the last one clicked is kept.
    void take(const std::vector<Step>& steps) {
        for (const auto& step : steps) {
            auto target = step.find ? step.find(*walker_) : walker_->shown(step.what);
            ASSERT_NE(target, nullptr) << "nothing to click: " << step.describe();
            clicked_ = target;
            walker_->click(target);
        }
    }
    // The screen in front in the page column.
    std::shared_ptr<UIViewController> frontScreen() const {
        const auto& pages = split()->rightView()->view()->subviews();
        for (auto view = pages.rbegin(); view != pages.rend(); ++view)
            if (auto page =
                    std::dynamic_pointer_cast<UINavigationController>(UIViewController::owningController(**view)))
                return page->topViewController();
        return nullptr;
    }
    // The front page, or what lies over the window's middle.
    std::shared_ptr<UIView> opened(Place place) const {
        if (place != Place::Page) return WindowWalker::receiver();
        auto screen = frontScreen();
        return screen ? screen->view() : nullptr;
    }

    void expectInPlace(const std::shared_ptr<UIView>& opened, Place place, const std::string& path) {
        ASSERT_NE(opened, nullptr) << "nothing opened after " << path;
        const CGRect area = place == Place::Window ? kWindow : kColumn;
        const char* areaName = place == Place::Window ? "the window" : "the page column";
        std::vector<std::string> outside;
        collectOutside(opened, area, place == Place::Window, outside);
        EXPECT_TRUE(outside.empty()) << "drawn outside " << areaName << " after " << path << ": "
                                     << ::testing::PrintToString(outside);
        std::vector<std::string> shortLists;
        if (place != Place::Column) collectShortLists(opened, area, shortLists);
        EXPECT_TRUE(shortLists.empty()) << "a blank strip beside a list of " << areaName << " after " << path << ": "
                                        << ::testing::PrintToString(shortLists);
        if (place == Place::Page) return;
        EXPECT_TRUE(undimmedUnder(opened).empty()) << "the window is left undimmed under what " << path
                                                   << " opened, at " << ::testing::PrintToString(undimmedUnder(opened));
        EXPECT_TRUE(liveUnder(opened).empty()) << "what lies under what " << path << " opened takes clicks at "
                                               << ::testing::PrintToString(liveUnder(opened));
    }

    std::shared_ptr<UIView> clicked_;
};

class SplitViewOpenedTest : public SplitViewWindowTest, public ::testing::WithParamInterface<Opened> {};

TEST_P(SplitViewOpenedTest, LiesWhereItBelongs) {
    const Opened& opened = GetParam();
    ASSERT_NO_FATAL_FAILURE(launchSignedIn());
    ASSERT_NO_FATAL_FAILURE(chooseMenuRow(opened.menuRow));
    ASSERT_NO_FATAL_FAILURE(take(opened.steps));
    std::string path = opened.menuRow;
    for (const auto& step : opened.steps) path += " > " + step.describe();
    auto shown = this->opened(opened.place);
    expectInPlace(shown, opened.place, path);
    if (opened.also && shown) opened.also(shown, clicked_);
    picture();
    // An alert in a window of its own goes with its window when it is cancelled.
    if (UIAlertController::frontmostAlert()) walker_->press(SDLK_ESCAPE);
}

INSTANTIATE_TEST_SUITE_P(Tablet, SplitViewOpenedTest, ::testing::ValuesIn(openedTable()), [](const auto& info) {
    std::string name = info.param.name;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
});

// The custom period's date popup blocks the export screen under it: a click
// where "Preview" shows through the dimming opens no preview.
TEST_F(SplitViewWindowTest, AClickBesideTheDatePopupReachesNothingUnderIt) {
    ASSERT_NO_FATAL_FAILURE(launchSignedIn());
    chooseMenuRow("Reports");
    ASSERT_NO_FATAL_FAILURE(take({kExport}));
    auto exportScreen = frontScreen();
    ASSERT_TRUE(std::dynamic_pointer_cast<ExportReportViewCtrl>(exportScreen));
    auto preview = walker_->shown("Preview");
    ASSERT_NE(preview, nullptr);
    const CGRect place = preview->convertRect(preview->bounds(), nullptr);
    ASSERT_NO_FATAL_FAILURE(take({::click("Custom Range", segment("Custom Range"))}));
    walker_->click(CGPointMake(CGRectGetMidX(place), CGRectGetMidY(place)));
    EXPECT_EQ(frontScreen(), exportScreen) << "the preview opened under the date popup";
}

// A first run on a tablet: the welcome page shows its whole animation (the
// road with its two pins and the car) inside the window.
TEST_F(SplitViewWindowTest, TheWelcomeAnimationIsDrawnWholeInTheWindow) {
    // The build's resources folder with the animation in it.
    struct Resources {
        std::filesystem::path folder =
            std::filesystem::temp_directory_path() / ("drivlo-tablet-resources-" + std::to_string(::getpid()));
        Resources() {
            std::filesystem::create_directories(folder);
            Bundle::setResourceDirectory(folder.string());
        }
        ~Resources() {
            Bundle::setResourceDirectory("");
            std::filesystem::remove_all(folder);
        }
    } resources;
    auto gif = OnboardingAnimation::gifData();
    ASSERT_TRUE(gif);
    std::ofstream(resources.folder / "Onboarding_Animation.gif", std::ios::binary)
        .write(reinterpret_cast<const char*>(gif->data()), static_cast<std::streamsize>(gif->size()));
    launch();
    ASSERT_NO_FATAL_FAILURE(openWindow());
    auto onboarding =
        std::dynamic_pointer_cast<OnboardingViewController>(app_->rootController()->presentedViewController());
    ASSERT_NE(onboarding, nullptr);
    auto welcome = std::dynamic_pointer_cast<WelcomeViewController>(onboarding->controllers_.front());
    ASSERT_NE(welcome, nullptr);
    auto animation = welcome->bgImageView_;
    ASSERT_NE(animation->animatedImage(), nullptr);
    // Where the drawing goes in its view, as the view's content mode places it.
    const CGSize drawing = animation->animatedImage()->size();
    const CGRect box = animation->convertRect(animation->bounds(), nullptr);
    const CGFloat sx = box.size.width / drawing.width, sy = box.size.height / drawing.height;
    CGFloat scale = 1;
    if (animation->contentMode() == UIViewContentModeScaleAspectFit) scale = std::min(sx, sy);
    if (animation->contentMode() == UIViewContentModeScaleAspectFill) scale = std::max(sx, sy);
    const CGSize shown = CGSizeMake(drawing.width * scale, drawing.height * scale);
    const CGRect drawn = CGRectMake(CGRectGetMidX(box) - shown.width / 2, CGRectGetMidY(box) - shown.height / 2,
                                    shown.width, shown.height);
    EXPECT_TRUE(covers(intersection(box, kWindow), drawn)) << "drawn at " << drawn << " in " << box;
    std::vector<std::string> outside;
    collectOutside(onboarding->view(), kWindow, true, outside);
    EXPECT_TRUE(outside.empty()) << ::testing::PrintToString(outside);
    picture();
}

}  // namespace
