#pragma once
#include <memory>

#include "platform/ui/UIView.h"
#include "platform/ui/UIViewAnimationOptions.h"

class UIImageView;

// A busy overlay over its whole frame: it fades in and out (0.3 s) and turns
// its image in quarter turns, one full turn every 2 s, easing in at the start
// and out at the end. Hidden after creation until startLoader.
class ZVLoaderFullView : public UIView {
    struct Token {};

public:
    static std::shared_ptr<ZVLoaderFullView> create(CGRect frame);
    ZVLoaderFullView(Token, CGRect frame);

    void setupView();
    void startLoader();
    void stopLoader();
    void showViewWithOpacityAnimation();
    void hideViewWithOpacityAnimation();
    void startSpin();
    void stopSpin();
    void spinWithOptions(UIViewAnimationOptions options);
    // The image's tint; the background argument is not used.
    void setLoaderColor(const std::shared_ptr<UIColor>& tint, const std::shared_ptr<UIColor>& background);
    void resetColor();

    bool animating() const { return animating_; }
    const std::shared_ptr<UIView>& bgView() const { return bgView_; }
    std::shared_ptr<UIView> loaderContainer() const { return loaderContainer_.lock(); }
    std::shared_ptr<UIImageView> loaderImageView() const { return loaderImageView_.lock(); }
    void setLoaderContainer(std::weak_ptr<UIView> view) { loaderContainer_ = std::move(view); }
    void setLoaderImageView(std::weak_ptr<UIImageView> view) { loaderImageView_ = std::move(view); }

private:
    void quarterTurnEnded(UIViewAnimationOptions options, bool finished);

    std::shared_ptr<UIView> bgView_;
    std::weak_ptr<UIView> loaderContainer_;
    std::weak_ptr<UIImageView> loaderImageView_;
    bool animating_ = false;
    // A chain of quarter turns is under way (also its last, easing-out one),
    // so a start during the ease-out continues that chain instead of adding one.
    bool turning_ = false;
};
