#pragma once
#include <memory>

#include "platform/ui/UIImageView.h"

class AnimatedImage;
class NSTimer;

// An image view that plays an animated image: each frame is shown for its
// delay on the run loop's clock, the whole animation as many times as the
// loop count says (-1 or 0: for ever). It steps only while it is in a window;
// taken out, it pauses, and goes on where it was when it comes back.
class AnimatedImageView : public UIImageView {
public:
    using UIImageView::UIImageView;
    ~AnimatedImageView() override;

    // Shows the first frame; starts playing when the view is animating.
    void setAnimatedImage(std::shared_ptr<AnimatedImage> image, long loopCount);
    const std::shared_ptr<AnimatedImage>& animatedImage() const { return animatedImage_; }
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animating_; }
    std::size_t currentFrameIndex() const { return frame_; }
    // Whether a next frame is waiting on the run loop.
    bool isStepping() const;

    void didMoveToWindow() override;

private:
    void scheduleNextFrame();
    void cancelNextFrame();
    void step();

    std::shared_ptr<AnimatedImage> animatedImage_;
    long loopCount_ = -1;
    long loopsPlayed_ = 0;
    std::size_t frame_ = 0;
    bool animating_ = true;  // a new view plays what it is given, as the kit's does
    std::shared_ptr<NSTimer> timer_;
};
