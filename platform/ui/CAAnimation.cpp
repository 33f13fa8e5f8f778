/*
 * Works out how long an animation really runs, replacing unusable durations and counts with
 * defaults.
 */
#include "platform/ui/CAAnimation.h"

#include <limits>

namespace {
constexpr double kDefaultDuration = 0.25;
}

double CAAnimation::effectiveDuration() const {
    return duration_ > 0 && std::isfinite(duration_) ? duration_ : kDefaultDuration;
}

double CAAnimation::activeDuration() const {
    if (std::isinf(repeatCount_) && repeatCount_ > 0) return std::numeric_limits<double>::infinity();
    double cycles = repeatCount_ > 0 && std::isfinite(repeatCount_) ? repeatCount_ : 1;
    // Half a second, three cycles and autoreversing give 3 s; beginTime is not included.
    return effectiveDuration() * cycles * (autoreverses_ ? 2 : 1);
}
