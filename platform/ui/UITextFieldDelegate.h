#pragma once
#include <memory>
#include <string>

#include "platform/ui/NSRange.h"

class UITextField;

// Hears and steers the editing of a text field; every member is optional.
class UITextFieldDelegate {
public:
    virtual ~UITextFieldDelegate() = default;
    virtual bool textFieldShouldBeginEditing(const std::shared_ptr<UITextField>& textField) {
        (void)textField;
        return true;
    }
    virtual void textFieldDidBeginEditing(const std::shared_ptr<UITextField>& textField) { (void)textField; }
    virtual bool textFieldShouldEndEditing(const std::shared_ptr<UITextField>& textField) {
        (void)textField;
        return true;
    }
    virtual void textFieldDidEndEditing(const std::shared_ptr<UITextField>& textField) { (void)textField; }
    // Asked before every edit by the user: `range` (UTF-16 code units of the
    // current text) is to be replaced by `string`. Edits made in code are not asked.
    virtual bool shouldChangeCharactersInRange(const std::shared_ptr<UITextField>& textField, NSRange range,
                                               const std::string& string) {
        (void)textField;
        (void)range;
        (void)string;
        return true;
    }
    virtual bool textFieldShouldClear(const std::shared_ptr<UITextField>& textField) {
        (void)textField;
        return true;
    }
    virtual bool textFieldShouldReturn(const std::shared_ptr<UITextField>& textField) {
        (void)textField;
        return true;
    }
};
