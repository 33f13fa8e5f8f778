#pragma once
#include <memory>
#include <string>

#include "platform/ui/UIColor.h"

// The colours of the four mileage types on the trip cards and report lines.
struct MileageTypeColors {
    // The type's text colour; nullptr for a name outside the four.
    static std::shared_ptr<UIColor> textColorOrNone(const std::string& type);
    // The text and strip colours, the grey "pending" ones for any other name.
    static std::shared_ptr<UIColor> textColor(const std::string& type);
    static std::shared_ptr<UIColor> stripColor(const std::string& type);
};
