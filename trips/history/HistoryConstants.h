#pragma once
#include <memory>

#include "platform/ui/UIColor.h"

// The colours of the history screens.
class HistoryConstants {
public:
    static std::shared_ptr<UIColor> historyDarkGrayColor();   // white 0.2
    static std::shared_ptr<UIColor> historyLightGrayColor();  // white 0.6
    static std::shared_ptr<UIColor> historySeparatorColor();  // white 205/255
    static std::shared_ptr<UIColor> historyGreenColor();      // 82/204/102
};
