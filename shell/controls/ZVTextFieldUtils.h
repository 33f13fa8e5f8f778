#pragma once
#include <memory>

class UITextField;
class UITextView;
class UIToolbar;

// The "Done" bar over the keyboard; one per screen that needs it, made with
// std::make_shared (its toolbars hold it weakly).
class ZVTextFieldUtils : public std::enable_shared_from_this<ZVTextFieldUtils> {
public:
    static constexpr double kToolbarWidth = 50;
    static constexpr double kToolbarHeight = 44;

    // Remember the input and return a toolbar (input width - 50, 0, 50, 44)
    // holding a flexible space and a plain "Done" item; the caller makes it
    // the input's accessory view. The toolbar holds this object weakly.
    std::shared_ptr<UIToolbar> createTextFieldToolbar(const std::shared_ptr<UITextField>& textField);
    std::shared_ptr<UIToolbar> createTextViewToolbar(const std::shared_ptr<UITextView>& textView);
    // Ends the editing of the remembered inputs.
    void doneToolbarTapped();

    const std::shared_ptr<UITextField>& textField_() const { return textField_m; }
    const std::shared_ptr<UITextView>& textView_() const { return textView_m; }

private:
    std::shared_ptr<UIToolbar> makeToolbar(double inputWidth);

    std::shared_ptr<UITextField> textField_m;
    std::shared_ptr<UITextView> textView_m;
};
