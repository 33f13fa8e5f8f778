#pragma once
#include <memory>

#include "platform/ui/UIColor.h"
#include "platform/ui/UIGeometry.h"

// The settings of a ring of dots: its colours, how many dots, their size and
// the ring's frame.
struct ZVCustomLoaderData {
    std::shared_ptr<UIColor> fillColor_;
    std::shared_ptr<UIColor> backgroundColor_;
    std::shared_ptr<UIColor> strokeColor_;
    std::shared_ptr<UIColor> instanceColor_;
    long instanceCount_ = 0;
    double dotSize_ = 0;
    CGRect frame_;
};
