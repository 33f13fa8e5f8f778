/*
 * Shows a rounded box with a ring image turned by one endless layer animation. Creation loads the
 * view tree, tints the image, styles the box and starts the turn. After that startLoader and
 * stopLoader switch the box's hidden flag and leave the animation alone. That flag is also the
 * sole record of the loading state, which isLoading reads back.
 */
#include "shell/loaders/ZVLoaderView.h"

#include <cmath>
#include <numbers>

#include "platform/foundation/Dispatch.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/UIImageView.h"
#include "shell/controls/TemplateImage.h"
#include "shell/loaders/LoaderArtwork.h"
#include "shell/loaders/LoaderNibs.h"
#include "store/AppConstants.h"

namespace {
constexpr const char* kSpinKey = "Spin";
constexpr double kTurnSeconds = 2.0;
}  // namespace

std::shared_ptr<ZVLoaderView> ZVLoaderView::create(CGRect frame) {
    auto loader = std::make_shared<ZVLoaderView>(Token{}, frame);
    loader->setUserInteractionEnabled(false);  // the screen below keeps its touches
    loader->setupLoader();
    return loader;
}

ZVLoaderView::ZVLoaderView(Token, CGRect frame) : UIView(frame) {}

void ZVLoaderView::setupLoader() {
    setBackgroundColor(UIColor::clearColor());
    if (!NibRegistry::hasNib("ZVLoaderView")) registerZVLoaderViewNib();
    bgView_ = NibRegistry::loadNibNamed("ZVLoaderView", this).back();
    bgView_->setFrame(CGRectMake(0, 0, frame().size.width, frame().size.height));
    addSubview(bgView_);
    // This has to follow the loading above, which sets the image view; before it, loader() is null
    // and tint would do nothing.
    tint(AppConstants::app_theme_color());
    if (auto box = loaderBGView()) {
        const auto& layer = box->layer();
        layer->setCornerRadius(10);
        layer->setShadowColor(UIColor::blackColor());
        layer->setShadowOffset(CGSizeMake(0, 2));
        layer->setShadowOpacity(0.07F);
        layer->setShadowRadius(3);
    }
    if (auto image = loader()) rotateLayerInfinite(image->layer());
}

void ZVLoaderView::rotateLayerInfinite(const std::shared_ptr<CALayer>& layer) {
    if (!layer) return;
    auto rotation = CABasicAnimation::animationWithKeyPath("transform.rotation.z");
    rotation->setFromValue(0.0);
    // The end angle of 2 pi looks the same as the start, so the repeats join without a jump.
    rotation->setToValue(2 * std::numbers::pi);
    rotation->setDuration(kTurnSeconds);
    rotation->setRepeatCount(HUGE_VALF);
    // Clearing first lets a second call replace the turn. The new animation is added in a later
    // pass of the main queue, and the weak pointer drops it if the layer has gone by then.
    layer->removeAllAnimations();
    std::weak_ptr<CALayer> weak = layer;
    dispatch_async_main([weak, rotation] {
        if (auto target = weak.lock()) target->addAnimation(rotation, kSpinKey);
    });
}

void ZVLoaderView::startLoader() {
    if (auto box = loaderBGView()) box->setHidden(false);
}

void ZVLoaderView::stopLoader() {
    if (auto box = loaderBGView()) box->setHidden(true);
}

// A missing box counts as not loading. Creation does not hide the box, so a new view reports true
// until stopLoader is called.
bool ZVLoaderView::isLoading() const {
    auto box = loaderBGView();
    return box && !box->isHidden();
}

void ZVLoaderView::setLoaderColor(const std::shared_ptr<UIColor>& tintColor,
                                  const std::shared_ptr<UIColor>& background) {
    tint(tintColor);
    if (auto box = loaderBGView()) box->setBackgroundColor(background);
}

void ZVLoaderView::resetColor() {
    tint(AppConstants::app_theme_color());
    if (auto box = loaderBGView()) box->setBackgroundColor(UIColor::clearColor());
}

// The image is made afresh from the named artwork on each call, so a new colour does not build on
// an earlier tinted copy.
void ZVLoaderView::tint(const std::shared_ptr<UIColor>& color) {
    if (auto image = loader()) {
        image->setTintColor(color);
        image->setImage(templateImageWithColor(loaderImageNamed("dotted_loader_img.png"), color));
    }
}
