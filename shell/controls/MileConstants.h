#pragma once
#include <memory>

#include "platform/ui/UIColor.h"

// The colours of the mileage types: the text colour for a type's name, the
// strip colour for the marker beside a trip. Each call makes a new opaque colour.
class MileConstants {
public:
    using Color = std::shared_ptr<UIColor>;

    static Color businessTextColor();
    static Color businessStripColor();
    static Color personalTextColor();
    static Color personalStripColor();
    static Color medicalTextColor();
    static Color medicalStripColor();
    static Color charityTextColor();
    static Color charityStripColor();
    static Color noneTextColor();
    static Color noneStripColor();
    static Color pendingTextColor();
    static Color pendingStripColor();
};
