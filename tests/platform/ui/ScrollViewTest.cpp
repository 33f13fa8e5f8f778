/*
 * Drives a UIScrollView with simulated touches and checks where its offset ends up and which
 * delegate calls arrive, in which order. The fixture builds a 300 x 400 view over 300 x 1000
 * content, so the vertical offset runs from 0 to 600 until a test changes insets or zoom. The
 * recorder's callbacks append short strings to one log, which the tests compare with literal text.
 * Steps within a test build on each other, because the offset and the log carry over from one drag
 * to the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UITouchDriver.h"
#include "platform/ui/UIWindow.h"
#include "tests/support/TestEnvironment.h"

namespace {

struct ScrollRecorder : UIScrollViewDelegate {
    std::vector<std::string> calls;
    std::shared_ptr<UIView> zoomed;
    // Taken while the end-of-drag call runs, so the test sees the translation a delegate would
    // read at release.
    CGPoint translationAtEnd;
    void scrollViewDidScroll(const std::shared_ptr<UIScrollView>& s) override {
        // The cast drops any fraction, so log entries hold whole points.
        calls.push_back("scroll " + std::to_string(static_cast<int>(s->contentOffset().y)));
    }
    void scrollViewWillBeginDragging(const std::shared_ptr<UIScrollView>&) override { calls.push_back("begin"); }
    void scrollViewDidEndDragging(const std::shared_ptr<UIScrollView>& s, bool decelerate) override {
        calls.push_back(decelerate ? "end, settling" : "end");
        translationAtEnd = s->panGestureRecognizer()->translationInView(nullptr);
    }
    void scrollViewDidEndDecelerating(const std::shared_ptr<UIScrollView>&) override { calls.push_back("settled"); }
    void scrollViewDidEndScrollingAnimation(const std::shared_ptr<UIScrollView>&) override {
        calls.push_back("animation ended");
    }
    std::shared_ptr<UIView> viewForZoomingInScrollView(const std::shared_ptr<UIScrollView>&) override { return zoomed; }
};

class ScrollViewTest : public DrivloTest {
protected:
    void SetUp() override {
        DrivloTest::SetUp();
        scroll = std::make_shared<UIScrollView>(CGRectMake(0, 0, 300, 400));
        scroll->setContentSize(CGSizeMake(300, 1000));
        recorder = std::make_shared<ScrollRecorder>();
        scroll->setDelegate(recorder);
    }
    std::shared_ptr<UIScrollView> scroll;
    std::shared_ptr<ScrollRecorder> recorder;
};

}  // namespace

TEST_F(ScrollViewTest, ADragMovesTheContentAndSpringsBackInsideIt) {
    // The content follows the finger, so the offset moves the opposite way: up by 250 gives an
    // offset of +250.
    EXPECT_TRUE(UITouchDriver::dragScrollView(scroll, CGPointMake(0, -250)));
    EXPECT_EQ(scroll->contentOffset(), CGPointMake(0, 250));
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"begin", "scroll 250", "end"}));
    EXPECT_EQ(recorder->translationAtEnd, CGPointMake(0, -250));

    // Past the end: pulled further while the finger is down, back on release.
    recorder->calls.clear();
    // Starting at 250, the finger takes the offset to 750, which is 150 beyond the limit of 1000 -
    // 400 = 600. The way back counts as settling, hence the second scroll call and the closing
    // "settled".
    UITouchDriver::dragScrollView(scroll, CGPointMake(0, -500));
    EXPECT_EQ(scroll->contentOffset(), CGPointMake(0, 600));
    EXPECT_EQ(recorder->calls,
              (std::vector<std::string>{"begin", "scroll 750", "end, settling", "scroll 600", "settled"}));

    // Content as wide as the view does not move sideways; scrolling off does not move at all.
    UITouchDriver::dragScrollView(scroll, CGPointMake(-80, 100));
    EXPECT_EQ(scroll->contentOffset(), CGPointMake(0, 500));
    scroll->setScrollEnabled(false);
    EXPECT_FALSE(UITouchDriver::dragScrollView(scroll, CGPointMake(0, -100)));
    EXPECT_EQ(scroll->contentOffset(), CGPointMake(0, 500));
}

TEST_F(ScrollViewTest, PagingSettlesOnAWholePageAndInsetsWidenTheRange) {
    scroll->setPagingEnabled(true);
    // A page is the view's height, 400. Letting go at 250 is past the halfway mark of 200, so the
    // offset goes on to 400.
    UITouchDriver::dragScrollView(scroll, CGPointMake(0, -250));  // past half a page
    EXPECT_EQ(scroll->contentOffset(), CGPointMake(0, 400));
    // 400 - 150 = 250 is still nearer to 400 than to 0, so the page stays.
    UITouchDriver::dragScrollView(scroll, CGPointMake(0, 150));  // less than half back
    EXPECT_EQ(scroll->contentOffset(), CGPointMake(0, 400));

    scroll->setPagingEnabled(false);
    scroll->setContentInset(UIEdgeInsetsMake(44, 0, 20, 0));
    // The top inset lowers the minimum to -44, and the bottom one raises the maximum to 1000 - 400
    // + 20 = 620.
    EXPECT_EQ(scroll->minimumContentOffset(), CGPointMake(0, -44));
    EXPECT_EQ(scroll->maximumContentOffset(), CGPointMake(0, 620));
    scroll->setBounces(false);
    // From 400 this drag asks for -500; without bouncing the offset stops at the minimum.
    UITouchDriver::dragScrollView(scroll, CGPointMake(0, 900));
    EXPECT_EQ(scroll->contentOffset(), CGPointMake(0, -44));
}

TEST_F(ScrollViewTest, AnimatedOffsetIsSetAtOnceAndEndsOnTheClock) {
    scroll->setContentOffset(CGPointMake(0, 44), true);
    EXPECT_EQ(scroll->contentOffset(), CGPointMake(0, 44));
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"scroll 44"}));
    // The run loop's clock is moved by hand, so the end of the animation arrives without real
    // waiting.
    RunLoop::main().advance(UIScrollView::kAnimationDuration);
    EXPECT_EQ(recorder->calls.back(), "animation ended");
}

TEST_F(ScrollViewTest, ZoomScalesTheDelegatesViewWithinTheLimits) {
    auto image = std::make_shared<UIView>(CGRectMake(0, 0, 300, 1000));
    scroll->addSubview(image);
    scroll->setMinimumZoomScale(1);
    scroll->setMaximumZoomScale(4);
    scroll->setZoomScale(2);  // no zooming view yet: nothing happens
    EXPECT_EQ(scroll->zoomScale(), 1);

    recorder->zoomed = image;
    // The requested 10 is cut to the maximum of 4, and the 300 x 1000 view and the content size
    // both grow by that factor.
    scroll->setZoomScale(10, false);
    EXPECT_EQ(scroll->zoomScale(), 4);
    EXPECT_EQ(image->frame(), CGRectMake(0, 0, 1200, 4000));
    EXPECT_EQ(scroll->contentSize(), CGSizeMake(1200, 4000));

    // 4 * 0.1 = 0.4 lies below the minimum, so the scale stops at 1.
    EXPECT_TRUE(UITouchDriver::pinch(scroll, 0.1));
    EXPECT_EQ(scroll->zoomScale(), 1);
    EXPECT_EQ(scroll->contentSize(), CGSizeMake(300, 1000));

    // Zooming to a rectangle fills the view with it, centred on it.
    scroll->zoomToRect(CGRectMake(100, 200, 100, 100), false);
    // The width allows 300 / 100 = 3 and the height 400 / 100 = 4; the smaller one keeps the whole
    // rectangle in view. The offset is the scaled centre (450, 750) less half the view, which
    // gives (300, 550).
    EXPECT_EQ(scroll->zoomScale(), 3);
    EXPECT_EQ(scroll->contentOffset(), CGPointMake(3 * 150 - 150, 3 * 250 - 200));
}
