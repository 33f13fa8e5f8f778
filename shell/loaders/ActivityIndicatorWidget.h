#pragma once
#include <memory>

#include "platform/ui/UIView.h"

class CGContext;

// The widget package's activity indicator: a ring of dots in a tint, at a
// size, whose bright dot steps round once a second while it animates; it
// shows nothing while stopped. Every kind is drawn alike. The step shown
// follows the run loop's clock, so a virtual clock turns it; the widget asks
// to be drawn again at each next step only after it was drawn, so it costs
// nothing where no one draws it.
class ActivityIndicatorWidget : public UIView {
public:
    static constexpr int kSteps = 12;
    static constexpr double kTurnSeconds = 1.0;

    ActivityIndicatorWidget(long type, std::shared_ptr<UIColor> tint, CGFloat size);

    long type() const { return type_; }
    CGFloat size() const { return size_; }
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animating_; }
    // The dot that shines, 0 at the start, one more each twelfth of a turn.
    int step() const;

    void drawRect(CGContext& context) override;

private:
    void wakeAtNextStep();

    long type_;
    CGFloat size_;
    bool animating_ = false;
    double startedAt_ = 0;
    bool wakePending_ = false;
};
