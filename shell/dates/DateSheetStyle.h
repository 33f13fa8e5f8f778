#pragma once
#include <memory>
#include <string>

#include "platform/foundation/NSDate.h"
#include "platform/ui/UIGeometry.h"

class UIButton;
class UIColor;
class UIDatePicker;

// What the two code-built date sheets share.
namespace DateSheetStyle {

// January 1, 2014, midnight GMT: no date before it can be picked.
NSDate minimumDate();
// A sheet button: "Avenir-Medium" 18, the title shrinking to fit.
std::shared_ptr<UIButton> button(CGRect frame, const std::string& title,
                                 const std::shared_ptr<UIColor>& titleColor);
// Date wheels with the sheets' settings (5-minute steps, the minimum date,
// dark grey text, wheels).
void styleDateWheels(UIDatePicker& picker);

}  // namespace DateSheetStyle
