/*
 * Checks the onboarding animation from the encoded GIF to its playback on the welcome page. The
 * codec cases encode and decode frames in memory and feed the decoder broken data. The page cases
 * write a file into a temporary resource directory, show the page and move the virtual clock by
 * whole frame delays. The resource has to be written before the page is shown, since the page
 * loads it soon after its own load.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SystemLog.h"
#include "platform/graphics/AnimatedImage.h"
#include "platform/graphics/AnimatedImageView.h"
#include "platform/graphics/Bundle.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UICollectionView.h"
#include "shell/onboarding/GifWrapper.h"
#include "shell/onboarding/OnboardingAnimation.h"
#include "shell/onboarding/WelcomeViewController.h"
#include "tests/support/ScreenKit.h"

namespace {

// The GIF the build writes, made once for every case.
const Bytes& animationGIF() {
    // Built on first use and then shared. If encoding fails, the failure is reported in the case
    // that asked first, and later callers receive the same empty bytes.
    static const Bytes gif = [] {
        std::string error;
        auto data = OnboardingAnimation::gifData(&error);
        EXPECT_TRUE(data) << error;
        return data.value_or(Bytes());
    }();
    return gif;
}

std::shared_ptr<UIImage> solid(std::uint32_t argb, int side = 4) {
    return UIImage::imageWithPixels(side, side, 1, std::vector<std::uint32_t>(side * side, argb));
}

class WelcomeAnimationTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The process id keeps test processes running at the same time out of each other's
        // directory.
        resources_ = std::filesystem::temp_directory_path() / ("drivlo-resources-" + std::to_string(::getpid()));
        std::filesystem::create_directories(resources_);
        Bundle::setResourceDirectory(resources_.string());
    }
    void TearDown() override {
        // The screens are taken down first, then the bundle stops pointing at the directory, and
        // only then is it deleted.
        ScreenTest::TearDown();
        Bundle::setResourceDirectory("");
        std::filesystem::remove_all(resources_);
    }
    void putResource(const Bytes& bytes) {
        // The stream is a temporary, so the file is flushed and closed by the end of this
        // statement and can be read at once.
        std::ofstream(resources_ / "Onboarding_Animation.gif", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::shared_ptr<WelcomeViewController> showWelcome() {
        auto page = std::make_shared<WelcomeViewController>();
        push(page);
        return page;
    }
    std::filesystem::path resources_;
};

}  // namespace

// Frames, their delays and the endless loop survive the trip through GIF;
// a frame's colours come back as they were drawn.
TEST(AnimatedImageTest, AGIFOfFramesDecodesToTheSameFramesAndDelays) {
    const std::vector<std::shared_ptr<UIImage>> frames = {solid(0xFFFF0000), solid(0xFF00FF00), solid(0xFF0000FF)};
    // GIF stores delays in hundredths of a second, so these become 10, 25 and 50 and come back
    // without rounding.
    auto gif = AnimatedImage::GIFData(frames, {0.1, 0.25, 0.5});
    ASSERT_TRUE(gif);
    std::string error;
    auto image = AnimatedImage::animatedImageWithGIFData(*gif, &error);
    ASSERT_TRUE(image) << error;
    ASSERT_EQ(image->frameCount(), 3u);
    EXPECT_EQ(image->loopCount(), 0) << "for ever";
    EXPECT_DOUBLE_EQ(image->delayAtIndex(1), 0.25);
    EXPECT_EQ(image->frameAtIndex(0)->pixelAt(1, 1), (RGBA8{255, 0, 0, 255}));
    EXPECT_EQ(image->frameAtIndex(2)->pixelAt(3, 3), (RGBA8{0, 0, 255, 255}));
    EXPECT_EQ(image->size().width, 4);

    EXPECT_FALSE(AnimatedImage::GIFData({solid(0xFF000000, 4), solid(0xFF000000, 5)}, {0.1, 0.1}))
        << "frames of different sizes";
}

TEST(AnimatedImageTest, BytesThatAreNotAWholeGIFGiveNoImageAndAReason) {
    const Bytes& good = animationGIF();
    // Guards the slices below, which would run past the end of a shorter GIF.
    ASSERT_GT(good.size(), 100u);
    struct Case {
        const char* name;
        Bytes bytes;
    };
    // The 13 bytes are GIF's 6-byte signature and version plus its 7-byte screen description, with
    // no frame after them. The last case keeps a fortieth of the file, so the data stops partway
    // through the first frame.
    const std::vector<Case> cases = {
        {"empty", {}},
        {"a PNG's signature", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}},
        {"a header only", Bytes(good.begin(), good.begin() + 13)},
        {"cut in its first frame", Bytes(good.begin(), good.begin() + static_cast<long>(good.size() / 40))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh for each case, so a reason left by the previous one cannot satisfy the check.
        std::string error;
        EXPECT_FALSE(AnimatedImage::animatedImageWithGIFData(c.bytes, &error));
        EXPECT_FALSE(error.empty());
    }
}

// The welcome page plays the build's animation behind its content: each
// frame for its delay on the clock, for ever, and only while it is shown.
TEST_F(WelcomeAnimationTest, TheWelcomePagePlaysItsAnimationOnTheClock) {
    putResource(animationGIF());
    auto page = showWelcome();
    auto background = page->bgImageView_;
    ASSERT_TRUE(background->animatedImage()) << "loaded on the main queue after the page's load";
    ASSERT_EQ(background->animatedImage()->frameCount(), static_cast<std::size_t>(OnboardingAnimation::kFrames));
    EXPECT_EQ(background->superview(), page->view());
    EXPECT_EQ(page->view()->subviews().front(), background) << "behind everything else";

    // The run loop has been running since the animation was set.
    const std::size_t shown = background->currentFrameIndex();
    RunLoop::main().advance(OnboardingAnimation::kFrameSeconds * 3);
    EXPECT_EQ(background->currentFrameIndex(), (shown + 3) % OnboardingAnimation::kFrames);
    EXPECT_EQ(background->image(), background->animatedImage()->frameAtIndex(background->currentFrameIndex()));
    screen::render("driving");
    RunLoop::main().advance(OnboardingAnimation::kFrameSeconds * OnboardingAnimation::kFrames);
    EXPECT_EQ(background->currentFrameIndex(), (shown + 3) % OnboardingAnimation::kFrames) << "a whole turn later";

    page->gifWrapper->stopAnimationFor(background);
    const std::size_t stopped = background->currentFrameIndex();
    RunLoop::main().advance(1);
    EXPECT_EQ(background->currentFrameIndex(), stopped);
    // Playback resumes from the frame it stopped at. The second spent stopped is not caught up, so
    // one frame delay later it is exactly one frame further.
    page->gifWrapper->startAnimationFor(background);
    RunLoop::main().advance(OnboardingAnimation::kFrameSeconds);
    EXPECT_EQ(background->currentFrameIndex(), (stopped + 1) % OnboardingAnimation::kFrames);

    // Out of the window it rests; the gif is not loaded again.
    const auto wrapper = page->gifWrapper;
    background->removeFromSuperview();
    EXPECT_FALSE(background->isStepping());
    page->loadGifImage();
    EXPECT_EQ(page->gifWrapper, wrapper);
}

TEST_F(WelcomeAnimationTest, AResourceThatIsNotAGIFLeavesTheBackgroundEmptyAndThePageWorking) {
    putResource(Bytes{'n', 'o', 't', ' ', 'a', ' ', 'g', 'i', 'f'});
    // Capture starts before the page is shown, because the error is printed while the page loads.
    SystemLog::startCapture();
    auto page = showWelcome();
    SystemLog::stopCapture();
    bool printed = false;
    // Tests only the start of each line, as the decoder's reason follows it.
    for (const auto& line : SystemLog::captured()) printed |= line.rfind("Error creating GIF image: ", 0) == 0;
    EXPECT_TRUE(printed);
    // The wrapper is created even when decoding fails, and simply holds no image.
    ASSERT_TRUE(page->gifWrapper);
    EXPECT_FALSE(page->gifWrapper->image());
    EXPECT_FALSE(page->bgImageView_->image());
    // Calls the selection handler directly to show that the page still records a choice without
    // its background.
    page->didSelectItemAtIndexPath(page->collectionView_, NSIndexPath::indexPathForRow(1, 0));
    EXPECT_EQ(page->categoryName_, "welcome_medical");
}
