/*
 * Runs a busy overlay from two separate parts, an opacity fade and a chain of quarter-turn
 * animations. The end of each turn calls quarterTurnEnded, which decides on the next one, so
 * completions drive the spin and not a repeating animation. stopSpin merely clears animating_; the
 * chain notices this when its current quarter ends, adds one easing-out quarter and then clears
 * turning_. A start that overlaps a stop therefore joins the running chain.
 */
#include "shell/loaders/ZVLoaderFullView.h"

#include <numbers>

#include "platform/ui/NibRegistry.h"
#include "platform/ui/UIImageView.h"
#include "shell/controls/TemplateImage.h"
#include "shell/loaders/LoaderArtwork.h"
#include "shell/loaders/LoaderNibs.h"
#include "store/AppConstants.h"

namespace {
constexpr double kFadeSeconds = 0.3;
constexpr double kQuarterTurnSeconds = 0.5;
}  // namespace

// Creation takes two steps because setupView ends in stopLoader, whose weak_from_this is empty
// until a shared_ptr owns the object.
std::shared_ptr<ZVLoaderFullView> ZVLoaderFullView::create(CGRect frame) {
    auto loader = std::make_shared<ZVLoaderFullView>(Token{}, frame);
    loader->setupView();
    return loader;
}

ZVLoaderFullView::ZVLoaderFullView(Token, CGRect frame) : UIView(frame) {}

void ZVLoaderFullView::setupView() {
    if (!NibRegistry::hasNib("ZVLoaderFullView")) registerZVLoaderFullViewNib();
    // Loading runs the builder, which sets the container and the image view through the setters;
    // the styling below depends on that.
    bgView_ = NibRegistry::loadNibNamed("ZVLoaderFullView", this).back();
    bgView_->setFrame(CGRectMake(0, 0, frame().size.width, frame().size.height));
    addSubview(bgView_);
    if (auto container = loaderContainer()) container->layer()->setCornerRadius(10);
    resetColor();
    stopLoader();
}

void ZVLoaderFullView::startLoader() {
    showViewWithOpacityAnimation();
    startSpin();
}

void ZVLoaderFullView::stopLoader() {
    hideViewWithOpacityAnimation();
    stopSpin();
}

void ZVLoaderFullView::showViewWithOpacityAnimation() {
    setHidden(false);
    setAlpha(0);
    std::weak_ptr<UIView> weak = weak_from_this();
    UIView::animateWithDuration(kFadeSeconds, [weak] {
        if (auto self = weak.lock()) self->setAlpha(1);
    });
}

void ZVLoaderFullView::hideViewWithOpacityAnimation() {
    std::weak_ptr<UIView> weak = weak_from_this();
    UIView::animateWithDuration(
        kFadeSeconds,
        [weak] {
            if (auto self = weak.lock()) self->setAlpha(0);
        },
        [weak](bool) {
            // A start that came while fading out has faded the overlay in
            // again; the old fade-out must not hide it.
            if (auto self = weak.lock(); self && self->alpha() == 0) self->setHidden(true);
        });
}

void ZVLoaderFullView::startSpin() {
    if (animating_) return;
    animating_ = true;
    if (!turning_) spinWithOptions(UIViewAnimationOptionCurveEaseIn);
}

void ZVLoaderFullView::stopSpin() { animating_ = false; }

void ZVLoaderFullView::spinWithOptions(UIViewAnimationOptions options) {
    auto image = loaderImageView();
    if (!image) return;
    turning_ = true;
    std::weak_ptr<UIImageView> weakImage = image;
    // Weak pointers let the overlay and its image go in mid-turn. The chain then ends by itself,
    // as nothing is left to ask for the next quarter.
    std::weak_ptr<ZVLoaderFullView> weak = std::static_pointer_cast<ZVLoaderFullView>(shared_from_this());
    UIView::animateWithDuration(
        kQuarterTurnSeconds, 0, options,
        [weakImage] {
            // Rotating the current transform makes the quarters add up. A fixed target angle would
            // leave the image still after the first one.
            if (auto view = weakImage.lock())
                view->setTransform(CGAffineTransformRotate(view->transform(), std::numbers::pi / 2));
        },
        [weak, options](bool finished) {
            if (auto self = weak.lock()) self->quarterTurnEnded(options, finished);
        });
}

void ZVLoaderFullView::quarterTurnEnded(UIViewAnimationOptions options, bool finished) {
    if (!finished) {
        turning_ = false;
        return;
    }
    // The options of the turn just ended tell where the chain stands. With a stop during the
    // second quarter the order is ease-in, linear, ease-out, and the end of the ease-out clears
    // turning_.
    if (animating_)
        spinWithOptions(UIViewAnimationOptionCurveLinear);
    else if (UIViewAnimationOptionsCurve(options) != UIViewAnimationOptionCurveEaseOut)
        spinWithOptions(UIViewAnimationOptionCurveEaseOut);
    else
        turning_ = false;
}

void ZVLoaderFullView::setLoaderColor(const std::shared_ptr<UIColor>& tint, const std::shared_ptr<UIColor>&) {
    if (auto image = loaderImageView()) {
        image->setTintColor(tint);
        image->setImage(templateImageWithColor(loaderImageNamed("dotted_loader_img.png"), tint));
    }
}

void ZVLoaderFullView::resetColor() { setLoaderColor(AppConstants::app_theme_color(), nullptr); }
