#pragma once
#include <memory>

#include "platform/ui/UIColor.h"

// Colours of heading and key cells.
class ReportLayoutConstants {
public:
    static std::shared_ptr<UIColor> bg_color();    // white 242/255: heading fill
    static std::shared_ptr<UIColor> text_color();  // black
};
