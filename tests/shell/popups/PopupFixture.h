/*
 * Gives popup tests a running application with a key window and tools to step through animations.
 * SetUp builds the window and hands it to the application through a delegate, after the base
 * environment is ready. Tests then act on a popup, read what the animation recorder noted, and
 * move the main run loop forward to reach an animation's end.
 */
#pragma once
#include <memory>
#include <string>
#include <variant>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIViewAnimation.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"
#include "tests/support/TestEnvironment.h"

// An application with its main window up (white, key, a root screen), as
// popups find it once the application has launched.
class PopupTest : public DrivloTest {
protected:
    struct Delegate : UIApplicationDelegate {
        std::shared_ptr<UIWindow> window() const override { return window_; }
        void setWindow(std::shared_ptr<UIWindow> window) override { window_ = std::move(window); }
        // The delegate's own pointer, separate from the fixture's member of the same name; both
        // share the one window.
        std::shared_ptr<UIWindow> window_;
    };

    void SetUp() override {
        DrivloTest::SetUp();
        window_ = UIWindow::create(UIScreen::mainScreen().bounds());
        window_->setBackgroundColor(UIColor::whiteColor());
        root_ = std::make_shared<UIViewController>();
        window_->setRootViewController(root_);
        window_->makeKeyAndVisible();
        auto delegate = std::make_shared<Delegate>();
        delegate->setWindow(window_);
        UIApplication::sharedApplication().setDelegate(delegate);
    }

    static void advance(double seconds) { RunLoop::main().advance(seconds); }
    // Needs at least one recorded animation, since back() on an empty list is undefined.
    static std::shared_ptr<UIViewAnimation> lastAnimation() { return UIViewAnimation::recorded().back(); }

    // The value a recorded animation's block gave `keyPath` of `view` (from or to).
    template <class T>
    static T changed(const std::shared_ptr<UIViewAnimation>& animation, const std::shared_ptr<UIView>& view,
                     const std::string& keyPath, bool to = true) {
        // A key path the animation did not touch throws here, and std::get throws if T is not the
        // type the value is stored as, so a wrong expectation fails the test instead of reading
        // garbage.
        const auto* change = animation->changeOf(*view, keyPath);
        if (!change) throw std::logic_error("no change of " + keyPath);
        return std::get<T>(to ? change->to : change->from);
    }

    std::shared_ptr<UIWindow> window_;
    std::shared_ptr<UIViewController> root_;
};
