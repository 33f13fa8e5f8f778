#pragma once
#include <memory>
#include <string>

#include "platform/ui/UILabel.h"

class NSTimer;

// A label that counts a number up (or down) to its value over a time, written
// in a printf format with one number ("%0.2f"). It steps with the run loop's
// clock, thirty times a second, and ends on the exact value.
class CountingLabel : public UILabel {
public:
    static constexpr double kStepsPerSecond = 30;

    using UILabel::UILabel;
    ~CountingLabel() override;

    const std::string& format() const { return format_; }
    void setFormat(std::string format) { format_ = std::move(format); }
    void countFrom(double from, double to, double duration);
    bool isCounting() const;

private:
    void show(double value);

    std::string format_ = "%f";
    std::shared_ptr<NSTimer> timer_;
};
