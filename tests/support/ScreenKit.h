#pragma once
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/Bundle.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UITextView.h"
#include "platform/ui/UIView.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"
#include "shell/theme/CommonThemes.h"
#include "tests/store/StoreFixture.h"
#include "tests/support/ScreenMaps.h"

namespace screen {
// Runs the main loop long enough for pushes, pops, popups and springs to finish.
void settle(double seconds = 2.0);
// Taps the middle of `view` through hit-testing (whatever lies on top there
// takes the touch), then settles. Fails the test when the view is in no window.
void tap(const std::shared_ptr<UIView>& view);
// Taps into the input and types `text` one keystroke at a time through its
// delegate; returns how many keystrokes it took.
std::size_t type(const std::shared_ptr<UITextField>& field, const std::string& text);
std::size_t type(const std::shared_ptr<UITextView>& view, const std::string& text);
// Draws every visible window, back to front, into
// <build>/screens/<Suite>.<Test>[-<name>].png and returns that path; the maps
// on the screen are drawn whole first (ScreenMaps::letMapsDraw).
std::filesystem::path render(const std::string& name = "");
// Where render puts that picture (the folder made): for pictures taken otherwise.
std::filesystem::path picturePath(const std::string& name = "");
// The application's window on the main screen, key and visible, with `root`
// at its root; the application's delegate answers it as its window.
std::shared_ptr<UIWindow> showWindow(const std::shared_ptr<UIViewController>& root);
void closeWindow();
// How many pixels of two pictures of one size differ in colour (alpha aside:
// the window shows no transparency), in rows [top, bottom); -1 when the sizes differ.
long differingPixels(const UIImage& a, const UIImage& b, int top = 0, int bottom = INT_MAX);
}  // namespace screen

// The kit every screen test shares: the store opened as at start-up (by
// `Base`, a store fixture), the application's window on the main screen with a
// navigation stack at its root, and a person's hands and eyes (the functions
// in `screen`): find what is shown, tap it, type into it, let the clock run,
// and look at the screen as a PNG in the tests' output folder.
template <class Base = StoreTest>
class ScreenTestOn : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        // Images the screens name but the test did not provide are drawn from
        // the icon set, the same for every run, so pictures show icons.
        Bundle::setDrawsMissingImages(true);
        // The application's own look, as start-up sets it, for every bar,
        // table and cell the screens make.
        CommonThemes::setCommonAppearance();
        // Maps show the roads and towns of the tests' own places.
        ScreenMaps::install();
        nav_ = makeNavigation();
        nav_->setViewControllers({std::make_shared<UIViewController>()}, false);
        window_ = screen::showWindow(nav_);
    }
    void TearDown() override {
        screen::settle();
        screen::closeWindow();
        nav_.reset();
        window_.reset();
        Base::TearDown();
    }
    // The navigation stack the window starts with; a fixture may hand a subclass.
    virtual std::shared_ptr<UINavigationController> makeNavigation() {
        return std::make_shared<UINavigationController>();
    }

    const std::shared_ptr<UIWindow>& window() const { return window_; }
    // The navigation stack at the window's root; it starts with a blank screen.
    const std::shared_ptr<UINavigationController>& nav() const { return nav_; }
    // Puts `controller` at the window's root instead of the navigation stack.
    void setRoot(const std::shared_ptr<UIViewController>& controller) {
        window_->setRootViewController(controller);
        screen::settle();
    }
    // Pushes `controller` onto the navigation stack, animated, and lets the push finish.
    void push(const std::shared_ptr<UIViewController>& controller) {
        nav_->pushViewController(controller, true);
        screen::settle();
    }
    // The screen on top of the navigation stack.
    std::shared_ptr<UIViewController> top() const { return nav_->topViewController(); }

private:
    std::shared_ptr<UIWindow> window_;
    std::shared_ptr<UINavigationController> nav_;
};

using ScreenTest = ScreenTestOn<StoreTest>;

namespace screen {

// Every view of class T under `root` (itself included), depth first, in
// subview order; `accept` narrows the choice.
template <class T>
void collect(const std::shared_ptr<UIView>& root, std::vector<std::shared_ptr<T>>& found,
             const std::function<bool(const T&)>& accept = {}) {
    if (!root) return;
    if (auto view = std::dynamic_pointer_cast<T>(root); view && (!accept || accept(*view))) found.push_back(view);
    for (const auto& child : root->subviews()) collect<T>(child, found, accept);
}

template <class T>
std::vector<std::shared_ptr<T>> findAll(const std::shared_ptr<UIView>& root,
                                        const std::function<bool(const T&)>& accept = {}) {
    std::vector<std::shared_ptr<T>> found;
    collect<T>(root, found, accept);
    return found;
}

// The first view of class T under `root`, or nullptr.
template <class T>
std::shared_ptr<T> find(const std::shared_ptr<UIView>& root, const std::function<bool(const T&)>& accept = {}) {
    auto all = findAll<T>(root, accept);
    return all.empty() ? nullptr : all.front();
}

// The same over every window of the application, front to back (popups and
// alerts lie in windows of their own or over the key window).
template <class T>
std::vector<std::shared_ptr<T>> onScreen(const std::function<bool(const T&)>& accept = {}) {
    std::vector<std::shared_ptr<T>> found;
    for (const auto& window : UIApplication::sharedApplication().windowsFrontToBack())
        if (window && !window->isHidden()) collect<T>(window, found, accept);
    return found;
}

// The system alert shown now (in a window of its own, or presented by a screen
// or one of its children), or nullptr.
std::shared_ptr<UIAlertController> shownAlert();

// The first button titled `title` (normal state) under `root`.
std::shared_ptr<UIButton> button(const std::shared_ptr<UIView>& root, const std::string& title);
// The first label showing exactly `text` under `root`.
std::shared_ptr<UILabel> label(const std::shared_ptr<UIView>& root, const std::string& text);
// The texts of every visible label under `root`, in tree order (for a screen's words).
std::vector<std::string> texts(const std::shared_ptr<UIView>& root);

}  // namespace screen
