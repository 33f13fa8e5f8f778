/*
 * Builds the small keyboard toolbar for a text field or text view and remembers that input, so
 * that a tap on Done can end its editing. A later create call replaces the remembered input of the
 * same kind.
 */
#include "shell/controls/ZVTextFieldUtils.h"

#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UITextView.h"
#include "platform/ui/UIToolbar.h"

std::shared_ptr<UIToolbar> ZVTextFieldUtils::createTextFieldToolbar(const std::shared_ptr<UITextField>& textField) {
    textField_m = textField;
    return makeToolbar(textField ? textField->frame().size.width : 0);
}

std::shared_ptr<UIToolbar> ZVTextFieldUtils::createTextViewToolbar(const std::shared_ptr<UITextView>& textView) {
    textView_m = textView;
    return makeToolbar(textView ? textView->frame().size.width : 0);
}

void ZVTextFieldUtils::doneToolbarTapped() {
    // Both remembered inputs are asked: a screen with a field and a text view
    // would otherwise keep the text view's keyboard up on its own Done.
    if (textField_m) textField_m->endEditing(true);
    if (textView_m) textView_m->endEditing(true);
}

std::shared_ptr<UIToolbar> ZVTextFieldUtils::makeToolbar(double inputWidth) {
    // Lines the bar's right edge up with the input's: a width of 320 gives x = 270. A null input
    // counts as width 0, giving x = -50.
    auto toolbar = std::make_shared<UIToolbar>(CGRectMake(inputWidth - kToolbarWidth, 0, kToolbarWidth, kToolbarHeight));
    auto flexible = std::make_shared<UIBarButtonItem>(UIBarButtonSystemItemFlexibleSpace, nullptr);
    // Empty unless a shared_ptr owns this object, in which case Done would do nothing.
    std::weak_ptr<ZVTextFieldUtils> weak = weak_from_this();
    auto done = std::make_shared<UIBarButtonItem>("Done", UIBarButtonItemStylePlain, [weak] {
        if (auto me = weak.lock()) me->doneToolbarTapped();
    });
    toolbar->setItems({flexible, done});
    return toolbar;
}
