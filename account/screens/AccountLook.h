#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/UIGeometry.h"

class CALayer;
class UIButton;
class UIColor;
class UITextField;
class UIView;

// The look and the messages the account screens share.
namespace AccountLook {
void setShadow(CALayer& layer, CGFloat radius, CGSize offset, float opacity);
// A rounded input with the text-field border and 15-point empty views on both sides.
std::shared_ptr<UITextField> inputField(CGRect frame, const std::string& placeholder);
// A check box button: "s_checkBox_on.png" selected, "s_checkBox_off.png" normal;
// both drawn in `tint` when one is given (for dark cards).
std::shared_ptr<UIButton> checkBox(CGRect frame, bool selected, const std::shared_ptr<UIColor>& tint = nullptr);
// A message with one "Ok" (the shell's alert); `done` runs on "Ok".
void showOkAlert(const std::string& title, const std::string& message, std::function<void()> done = {});
// A system alert with one button, presented over the top screen.
void showSystemAlert(const std::string& title, const std::string& message, const std::string& button,
                     std::function<void()> done = {});
// The "Terms of Use" link that ends the sentence `lead` (drawn in 13-point
// Avenir Medium from `leadLeft`): bold, in `color`, just after the lead's last
// word, `height` high at `y`.
std::shared_ptr<UIButton> termsLink(CGFloat leadLeft, CGFloat y, CGFloat height, const std::string& lead,
                                    const std::shared_ptr<UIColor>& color);
// The red of error lines and destructive titles.
std::shared_ptr<UIColor> errorColor();
// The maker's terms-of-use page.
std::string termsOfUseURL();
}  // namespace AccountLook
