#pragma once
#include <memory>
#include <string>

class NSMutableAttributedString;
class UIColor;
class UIFont;

// The highlighted sentences of the onboarding pages.
namespace OnboardingText {
// `text` with the first occurrence of `highlight` in `color` and `font`.
std::shared_ptr<NSMutableAttributedString> highlighted(const std::string& text, const std::string& highlight,
                                                       const std::shared_ptr<UIColor>& color,
                                                       const std::shared_ptr<UIFont>& font);
// "Lato-Black" 20, or the bold system font of 20 points when Lato is missing.
std::shared_ptr<UIFont> latoBlack20();
}  // namespace OnboardingText
