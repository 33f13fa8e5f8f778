/*
 * Plays by one-shot timers: scheduleNextFrame arms one for the current frame's delay, and step
 * shows the next frame and arms again. scheduleNextFrame holds all the conditions and does nothing
 * when a timer is already waiting, so it can be called after any change of state; cancelNextFrame
 * keeps frame_, so playing resumes there.
 */
#include "platform/graphics/AnimatedImageView.h"

#include "platform/foundation/NSTimer.h"
#include "platform/graphics/AnimatedImage.h"

AnimatedImageView::~AnimatedImageView() { cancelNextFrame(); }

void AnimatedImageView::setAnimatedImage(std::shared_ptr<AnimatedImage> image, long loopCount) {
    cancelNextFrame();
    animatedImage_ = std::move(image);
    loopCount_ = loopCount;
    loopsPlayed_ = 0;
    frame_ = 0;
    setImage(animatedImage_ && animatedImage_->frameCount() ? animatedImage_->posterImage() : nullptr);
    scheduleNextFrame();
}

void AnimatedImageView::startAnimating() {
    animating_ = true;
    scheduleNextFrame();
}

void AnimatedImageView::stopAnimating() {
    animating_ = false;
    cancelNextFrame();
}

bool AnimatedImageView::isStepping() const { return timer_ && timer_->isValid(); }

void AnimatedImageView::didMoveToWindow() {
    UIImageView::didMoveToWindow();
    // Out of every window nothing shows it: no frame is worth a turn of the run loop.
    if (window()) scheduleNextFrame();
    else cancelNextFrame();
}

void AnimatedImageView::scheduleNextFrame() {
    if (isStepping() || !animating_ || !window() || !animatedImage_ || animatedImage_->frameCount() < 2) return;
    const bool endless = loopCount_ <= 0;
    if (!endless && loopsPlayed_ >= loopCount_) return;
    // A weak reference, so a waiting timer does not keep the view alive.
    std::weak_ptr<UIView> weak = weak_from_this();
    timer_ = NSTimer::scheduledTimerWithTimeInterval(animatedImage_->delayAtIndex(frame_), false, [weak](NSTimer&) {
        if (auto self = std::static_pointer_cast<AnimatedImageView>(weak.lock())) self->step();
    });
}

void AnimatedImageView::cancelNextFrame() {
    if (timer_) timer_->invalidate();
    timer_.reset();
}

void AnimatedImageView::step() {
    // Cleared first, or a timer still valid while firing would make scheduleNextFrame return
    // early.
    timer_.reset();
    if (!animatedImage_) return;
    // With 3 frames and a count of 2, frames run 0 1 2 0 1 2; the second wrap ends it.
    if (++frame_ == animatedImage_->frameCount()) {
        ++loopsPlayed_;
        const bool endless = loopCount_ <= 0;
        if (!endless && loopsPlayed_ >= loopCount_) {
            // The animation rests on its last frame.
            frame_ = animatedImage_->frameCount() - 1;
            return;
        }
        frame_ = 0;
    }
    setImage(animatedImage_->frameAtIndex(frame_));
    scheduleNextFrame();
}
