#include <gtest/gtest.h>

#include "platform/ui/UIApplication.h"
#include "platform/ui/UIView.h"
#include "platform/ui/UIWindow.h"
#include "tests/support/TestEnvironment.h"

namespace {
// A window with a backdrop covering it and a panel in the middle of the backdrop.
class HitTestTest : public DrivloTest {
protected:
    void SetUp() override {
        DrivloTest::SetUp();
        window = UIWindow::create(CGRectMake(0, 0, 390, 844));
        window->makeKeyAndVisible();
        backdrop = std::make_shared<UIView>(window->bounds());
        panel = std::make_shared<UIView>(CGRectMake(45, 322, 300, 200));
        window->addSubview(backdrop);
        backdrop->addSubview(panel);
    }

    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UIView> backdrop;
    std::shared_ptr<UIView> panel;
};
}  // namespace

TEST_F(HitTestTest, FrontmostViewUnderThePointTakesIt) {
    EXPECT_EQ(window->hitTest({195, 400}), panel);
    EXPECT_EQ(window->hitTest({10, 10}), backdrop);
    EXPECT_EQ(window->hitTest({-1, 10}), nullptr);

    auto overlay = std::make_shared<UIView>(CGRectMake(0, 0, 390, 100));
    window->addSubview(overlay);
    EXPECT_EQ(window->hitTest({10, 10}), overlay);
}

TEST_F(HitTestTest, HiddenTransparentAndNonInteractiveViewsAreSeenThrough) {
    struct Case {
        const char* name;
        std::function<void(UIView&)> change;
    };
    const Case cases[] = {
        {"hidden", [](UIView& v) { v.setHidden(true); }},
        {"alpha below 0.01", [](UIView& v) { v.setAlpha(0.009); }},
        {"interaction off", [](UIView& v) { v.setUserInteractionEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto cover = std::make_shared<UIView>(CGRectMake(0, 0, 390, 844));
        auto child = std::make_shared<UIView>(CGRectMake(0, 0, 390, 844));
        cover->addSubview(child);
        window->addSubview(cover);
        c.change(*cover);
        // Neither the view nor anything inside it takes the touch.
        EXPECT_EQ(window->hitTest({195, 400}), panel);
        cover->removeFromSuperview();
    }
    auto faint = std::make_shared<UIView>(window->bounds());
    faint->setAlpha(0.01);
    window->addSubview(faint);
    EXPECT_EQ(window->hitTest({195, 400}), faint);
}

TEST_F(HitTestTest, TransformedViewsAreHitWhereTheyAppear) {
    // The popup's opening state: the panel scaled to 0.4 about its centre (195, 422).
    panel->setTransform(CGAffineTransformMakeScale(0.4, 0.4));
    EXPECT_EQ(window->hitTest({195, 422}), panel);
    EXPECT_EQ(window->hitTest({100, 422}), backdrop);  // inside the laid-out frame, outside the shrunk one
    EXPECT_EQ(window->hitTest({136, 383}), panel);     // just inside the shrunk corner (135, 382)

    panel->setTransform(CGAffineTransformMakeScale(0, 0));  // shrunk to nothing
    EXPECT_EQ(window->hitTest({195, 422}), backdrop);
}

TEST_F(HitTestTest, SubviewsOutsideTheirParentsBoundsAreNotReached) {
    auto outside = std::make_shared<UIView>(CGRectMake(0, 250, 50, 50));  // below the 200-high panel
    panel->addSubview(outside);
    EXPECT_EQ(window->hitTest({60, 590}), backdrop);
}

TEST_F(HitTestTest, ScreenTouchesGoToWindowsByLevelThenOrder) {
    auto& app = UIApplication::sharedApplication();
    auto banner = UIWindow::create(CGRectMake(0, 0, 390, 100));
    auto bannerView = std::make_shared<UIView>(banner->bounds());
    banner->addSubview(bannerView);
    EXPECT_EQ(app.hitTest({10, 10}), backdrop);  // a new window is hidden
    banner->setHidden(false);
    EXPECT_EQ(app.hitTest({10, 10}), bannerView);  // same level, made later: on top
    EXPECT_EQ(app.hitTest({10, 200}), backdrop);   // outside the banner window

    auto alert = UIWindow::create(CGRectMake(0, 0, 390, 844));
    auto alertView = std::make_shared<UIView>(CGRectMake(0, 0, 390, 50));
    alert->addSubview(alertView);
    alert->setHidden(false);
    EXPECT_EQ(app.hitTest({10, 10}), alertView);
    window->setWindowLevel(UIWindowLevelStatusBar + 1);  // the raised application window
    EXPECT_EQ(app.hitTest({10, 10}), backdrop);
    EXPECT_EQ(app.windowsFrontToBack(), (std::vector<std::shared_ptr<UIWindow>>{window, alert, banner}));

    // A window's frame offsets its content on the screen.
    banner->setWindowLevel(UIWindowLevelAlert);
    banner->setFrame(CGRectMake(0, 500, 390, 100));
    EXPECT_EQ(app.hitTest({10, 550}), bannerView);
    EXPECT_EQ(app.hitTest({10, 50}), backdrop);
}
