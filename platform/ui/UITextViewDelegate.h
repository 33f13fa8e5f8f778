#pragma once
#include <memory>
#include <string>

#include "platform/ui/NSRange.h"
#include "platform/ui/UIScrollViewDelegate.h"

class UITextView;

// Hears and steers the editing of a text view (and, as its scroll view's
// delegate, its scrolling); every member is optional.
class UITextViewDelegate : public UIScrollViewDelegate {
public:
    virtual bool textViewShouldBeginEditing(const std::shared_ptr<UITextView>& textView) {
        (void)textView;
        return true;
    }
    virtual void textViewDidBeginEditing(const std::shared_ptr<UITextView>& textView) { (void)textView; }
    virtual bool textViewShouldEndEditing(const std::shared_ptr<UITextView>& textView) {
        (void)textView;
        return true;
    }
    virtual void textViewDidEndEditing(const std::shared_ptr<UITextView>& textView) { (void)textView; }
    // Asked before every edit by the user: `range` (UTF-16 code units of the
    // current text) is to be replaced by `text`. Edits made in code are not asked.
    virtual bool shouldChangeTextInRange(const std::shared_ptr<UITextView>& textView, NSRange range,
                                         const std::string& text) {
        (void)textView;
        (void)range;
        (void)text;
        return true;
    }
    // After every accepted edit by the user.
    virtual void textViewDidChange(const std::shared_ptr<UITextView>& textView) { (void)textView; }
};
