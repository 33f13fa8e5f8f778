#pragma once
#include <memory>

#include "platform/ui/UIView.h"

// A bar that fills from the left with the progress (0 to 1). The track and
// the filled part are plain views inside it, so it draws like any view.
class UIProgressView : public UIView {
public:
    explicit UIProgressView(CGRect frame = CGRectZero);

    float progress() const { return progress_; }
    // Clamped to 0...1; animated over 0.25 s on the clock.
    void setProgress(float progress, bool animated = false);
    void setTrackTintColor(std::shared_ptr<UIColor> color);
    void setProgressTintColor(std::shared_ptr<UIColor> color);

    void layoutSubviews() override;

private:
    void placeFill();

    float progress_ = 0;
    std::shared_ptr<UIView> fill_;
};
