#pragma once
#include <memory>
#include <string>
#include <vector>

#include "tests/reports/ReportFixture.h"
#include "tests/support/ScreenKit.h"

// The reports tab in the application's window over a store (New York, 15
// March 2024, see ReportTest), with the shared screen kit and a few helpers
// of the report screens' tests.
class ReportScreenTest : public ScreenTestOn<ReportTest> {
protected:
    void SetUp() override;
    void TearDown() override;

    static void settle(double seconds = 2.0) { screen::settle(seconds); }
    // Every view of class T under `view`, depth first.
    template <class T>
    static std::vector<std::shared_ptr<T>> all(const std::shared_ptr<UIView>& view) {
        return screen::findAll<T>(view);
    }
    // The popup of class T lying in the window, or nullptr.
    template <class T>
    std::shared_ptr<T> popup() const {
        for (const auto& view : window_->subviews())
            if (auto found = std::dynamic_pointer_cast<T>(view)) return found;
        return nullptr;
    }
    static std::shared_ptr<UIButton> button(const std::shared_ptr<UIView>& view, const std::string& title) {
        return screen::button(view, title);
    }
    // Whether a visible label under `view` reads `text`.
    static bool showsText(const std::shared_ptr<UIView>& view, const std::string& text);
    // Taps the middle of a view through hit-testing, without letting time
    // pass; false when the touch landed on something else.
    static bool tap(const std::shared_ptr<UIView>& view);
    // Taps the screen's "Back" bar button.
    static void tapBack(const std::shared_ptr<UIViewController>& screen);
    // Draws the screen to "<screens>/<Suite>.<Test>[-name].png" and returns the path.
    static std::string render(const std::string& name = "") { return screen::render(name).string(); }

    std::shared_ptr<UIWindow> window_;
    std::shared_ptr<UINavigationController> root_;
};
