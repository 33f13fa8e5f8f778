/*
 * Extends a button with shared references to a text input and a place, so a tap handler given the
 * button can reach what it concerns. They start null, and setting one has no other effect.
 */
#pragma once
#include <memory>

#include "platform/ui/UIButton.h"

// Forward declarations are enough, since a shared_ptr can hold and release an incomplete type.
class UITextField;
class UITextView;
struct PlaceData;

// A button that remembers the input and the place a tap on it refers to.
class ZVButton : public UIButton {
public:
    using UIButton::UIButton;

    const std::shared_ptr<UITextView>& textView_() const { return textView_m; }
    void setTextView_(std::shared_ptr<UITextView> textView) { textView_m = std::move(textView); }
    const std::shared_ptr<UITextField>& textField_() const { return textField_m; }
    void setTextField_(std::shared_ptr<UITextField> textField) { textField_m = std::move(textField); }
    const std::shared_ptr<PlaceData>& placeData_() const { return placeData_m; }
    void setPlaceData_(std::shared_ptr<PlaceData> placeData) { placeData_m = std::move(placeData); }

private:
    // These are strong references: the button keeps the objects alive until they are replaced or
    // it is destroyed.
    std::shared_ptr<UITextView> textView_m;
    std::shared_ptr<UITextField> textField_m;
    std::shared_ptr<PlaceData> placeData_m;
};
