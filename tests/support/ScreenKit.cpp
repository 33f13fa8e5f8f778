/*
 * Lets a test work the application's screens: it puts up a window, sends touches and keystrokes
 * through the platform's drivers, moves the main run loop on, and then searches the view tree or
 * saves the screen as a picture. The window is handed to the shared UIApplication through a
 * delegate, and the search for an alert starts from the application's windows. A tap settles by
 * itself; after typing, the caller settles where the screen needs time.
 */
#include "tests/support/ScreenKit.h"

#include <algorithm>

#include "platform/foundation/RunLoop.h"
#include "platform/graphics/ViewRenderer.h"
#include "platform/ui/UIApplicationDelegate.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITextInputDriver.h"
#include "platform/ui/UITouchDriver.h"

namespace screen {

namespace {
struct WindowDelegate : UIApplicationDelegate {
    std::shared_ptr<UIWindow> window_;
    std::shared_ptr<UIWindow> window() const override { return window_; }
};
}  // namespace

std::shared_ptr<UIWindow> showWindow(const std::shared_ptr<UIViewController>& root) {
    auto window = UIWindow::create(UIScreen::mainScreen().bounds());
    auto delegate = std::make_shared<WindowDelegate>();
    // Filled in before the delegate is installed, so the application does not meet one without a
    // window.
    delegate->window_ = window;
    UIApplication::sharedApplication().setDelegate(delegate);
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    return window;
}

void closeWindow() { UIApplication::sharedApplication().setDelegate(nullptr); }

// Rows are clamped to the picture: the default bottom of INT_MAX means down to the last row, and
// an empty range gives 0.
long differingPixels(const UIImage& a, const UIImage& b, int top, int bottom) {
    if (a.pixelWidth() != b.pixelWidth() || a.pixelHeight() != b.pixelHeight()) return -1;
    long differing = 0;
    const auto width = static_cast<std::size_t>(a.pixelWidth());
    // In a picture 100 pixels wide, row 2 covers indexes 200 to 299. Setting the top byte of both
    // pixels makes 0x00102030 and 0xFF102030 count as equal.
    for (int y = std::max(top, 0); y < std::min(bottom, a.pixelHeight()); ++y)
        for (std::size_t at = y * width; at < (y + 1) * width; ++at)
            differing += (a.argb32()[at] | 0xFF000000u) != (b.argb32()[at] | 0xFF000000u);
    return differing;
}

void settle(double seconds) { RunLoop::main().advance(seconds); }

void tap(const std::shared_ptr<UIView>& view) {
    // A failed ASSERT leaves this function, not the test that called it: the test is marked failed
    // and runs on, without the settling.
    ASSERT_NE(view, nullptr) << "nothing to tap";
    ASSERT_NE(UITouchDriver::tapView(view), nullptr) << "the view to tap is in no window";
    settle();
}

std::size_t type(const std::shared_ptr<UITextField>& field, const std::string& text) {
    return UITextInputDriver::typeText(field, text);
}

std::size_t type(const std::shared_ptr<UITextView>& view, const std::string& text) {
    return UITextInputDriver::typeText(view, text);
}

std::filesystem::path picturePath(const std::string& name) {
    // GoogleTest gives null here outside a running test, so this must be called from a test's
    // body, set-up or tear-down.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string file = std::string(info->test_suite_name()) + "." + info->name();
    if (!name.empty()) file += "-" + name;
    // Case 0 of Trips/Map.Shows becomes Trips_Map.Shows_0. Slashes in `name` are replaced too, so
    // it cannot choose a subfolder.
    for (char& c : file)
        if (c == '/') c = '_';  // parameterised suites and cases carry slashes
    const std::filesystem::path dir = DRIVLO_SCREENS_DIR;
    std::filesystem::create_directories(dir);
    return dir / (file + ".png");
}

std::filesystem::path render(const std::string& name) {
    const auto path = picturePath(name);
    ScreenMaps::letMapsDraw();
    auto error = ViewRenderer::renderScreenToPNG(path.string());
    // A failed drawing fails the test, but the path is still returned, so a caller that reads the
    // picture may find none.
    EXPECT_EQ(error, std::nullopt) << path;
    return path;
}

// Hidden buttons are found too, as find does not look at visibility.
std::shared_ptr<UIButton> button(const std::shared_ptr<UIView>& root, const std::string& title) {
    return find<UIButton>(root, [&](const UIButton& b) { return b.titleForState(UIControlStateNormal) == title; });
}

std::shared_ptr<UILabel> label(const std::shared_ptr<UIView>& root, const std::string& text) {
    return find<UILabel>(root, [&](const UILabel& l) { return l.text() == text; });
}

namespace {
// A hidden view cuts off its whole subtree, including labels that are not hidden themselves. A
// label without text is left out, yet its subviews are still visited.
void visibleTexts(const std::shared_ptr<UIView>& view, std::vector<std::string>& out) {
    if (!view || view->isHidden()) return;
    if (auto l = std::dynamic_pointer_cast<UILabel>(view); l && !l->text().empty()) out.push_back(l->text());
    for (const auto& child : view->subviews()) visibleTexts(child, out);
}
}  // namespace

std::vector<std::string> texts(const std::shared_ptr<UIView>& root) {
    std::vector<std::string> out;
    visibleTexts(root, out);
    return out;
}

namespace {
// The last alert presented from `controller`, from its children, or from what they present.
void alertPresentedFrom(const std::shared_ptr<UIViewController>& controller, std::shared_ptr<UIAlertController>& found) {
    if (!controller) return;
    for (const auto& child : controller->childViewControllers()) alertPresentedFrom(child, found);
    auto shown = controller->presentedViewController();
    // Followed from the presenter alone, so a child that merely reports what its parent presented
    // adds nothing.
    if (!shown || shown->presentingViewController() != controller) return;
    if (auto alert = std::dynamic_pointer_cast<UIAlertController>(shown)) found = alert;
    // Going deeper may overwrite `found`: when a sheet presents an alert, or one alert another,
    // the innermost wins.
    alertPresentedFrom(shown, found);
}
}  // namespace

std::shared_ptr<UIAlertController> shownAlert() {
    for (const auto& window : UIApplication::sharedApplication().windowsFrontToBack()) {
        if (!window || window->isHidden()) continue;
        // Fresh for each window, and the search stops at the frontmost visible window that has an
        // alert.
        std::shared_ptr<UIAlertController> found;
        alertPresentedFrom(window->rootViewController(), found);
        if (found) return found;
    }
    return nullptr;
}

}  // namespace screen
