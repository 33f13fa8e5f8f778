#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "store/AppNotifications.h"
#include "tests/app/walker/WindowApp.h"
#include "trips/screen/MainPieChartView.h"
#include "trips/screen/MainView.h"
#include "trips/screen/TripViewCtrl.h"

namespace {

// Home's header as a person watches it while its amounts are read again.
class HeaderFadeWalkTest : public WindowApp {
protected:
    std::shared_ptr<UILabel> deduction() const {
        auto stack = std::dynamic_pointer_cast<UINavigationController>(tabs()->viewControllers().at(0));
        auto home = stack ? std::dynamic_pointer_cast<TripViewCtrl>(stack->viewControllers().front()) : nullptr;
        return home && home->mainView() ? home->mainView()->pieChartView()->deductionAmountLbl() : nullptr;
    }
    // How much darker than white the window shows `view`'s box, summed over its pixels.
    long inkShownOver(const std::shared_ptr<UIView>& view) const {
        SDL_Renderer* renderer = SDL_GetRenderer(window_->sdlWindow());
        const CGRect box = view->convertRect(view->bounds(), nullptr);
        const CGFloat scale = window_->pixelsPerPoint();
        SDL_Rect at{static_cast<int>(box.origin.x * scale), static_cast<int>(box.origin.y * scale),
                    static_cast<int>(box.size.width * scale), static_cast<int>(box.size.height * scale)};
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(at.w) * at.h);
        if (!renderer || SDL_RenderReadPixels(renderer, &at, SDL_PIXELFORMAT_ARGB8888, pixels.data(), at.w * 4) != 0)
            return -1;
        long ink = 0;
        for (std::uint32_t p : pixels) ink += 3 * 255 - static_cast<long>((p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF));
        return ink;
    }
    // What the window shows, as a picture in the tests' output folder.
    void writeShown(const std::string& name) const {
        SDL_Renderer* renderer = SDL_GetRenderer(window_->sdlWindow());
        int width = 0, height = 0;
        if (!renderer || SDL_GetRendererOutputSize(renderer, &width, &height) != 0) return;
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
        if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), width * 4) != 0) return;
        if (auto png = UIImagePNGRepresentation(UIImage::imageWithPixels(width, height, 1, std::move(pixels))))
            NSFileManager::createFileAtPath(screen::picturePath(name).string(), *png);
    }
};

// The amounts fade in anew when they are read again: the frame the window
// draws part way through shows them fainter than at the end, and after the
// end the window draws no more frames for them.
TEST_F(HeaderFadeWalkTest, TheHeadersAmountsFadeInFrameByFrame) {
    clickTab(0);
    walker_->handle();
    RunLoop::main().advance(5);
    auto label = deduction();
    ASSERT_TRUE(label && label->window());
    ASSERT_FALSE(label->text().empty());
    window_->draw();
    const long settled = inkShownOver(label);
    ASSERT_GT(settled, 0) << "the amount is drawn";

    RunLoop::main().post([] { NSNotificationCenter::defaultCenter().postNotificationName(kAppRefreshNotification); });
    RunLoop::main().runUntilIdle();
    ASSERT_TRUE(window_->drawIfNeeded());
    RunLoop::main().advance(0.2);  // half the fade
    window_->drawIfNeeded();
    const long halfWay = inkShownOver(label);
    writeShown("half-way");
    EXPECT_GT(halfWay, settled / 10) << "the new amount is coming in";
    EXPECT_LT(halfWay, settled * 9 / 10) << "and not yet wholly there";

    RunLoop::main().advance(5);
    window_->drawIfNeeded();
    EXPECT_EQ(inkShownOver(label), settled);
    const auto frames = window_->framesPresented();
    for (int i = 0; i < 5; ++i) {
        RunLoop::main().advance(0.1);
        window_->drawIfNeeded();
    }
    EXPECT_EQ(window_->framesPresented(), frames) << "nothing moves once the fades are over";
}

}  // namespace
