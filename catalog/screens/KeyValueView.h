#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/NSNotificationCenter.h"
#include "platform/ui/UIScrollViewDelegate.h"
#include "platform/ui/UITextFieldDelegate.h"
#include "platform/ui/UIView.h"

class UIScrollView;
class UITextField;

// One row of the form: its name (label and placeholder), its text and keyboard.
struct KeyValueData {
    std::string key_;
    std::string value_;
    long keyboardType_ = 0;
};
using KeyValueList = std::vector<std::shared_ptr<KeyValueData>>;

// A scrolling form of labelled fields, one row of 50 points per KeyValueData;
// each field's text goes into its row when the field ends editing. Rows 1 to
// 4 and 9 have the length limits of the merchant form.
class KeyValueView : public UIView, public UIScrollViewDelegate, public UITextFieldDelegate {
public:
    static constexpr long kFieldTag = 1000;
    static constexpr CGFloat kDefaultKeyboardHeight = 253;

    explicit KeyValueView(CGRect frame);
    static std::shared_ptr<KeyValueView> create(CGRect frame);

    // Takes the rows (the objects themselves) and draws them.
    void setKeyValueArray(const KeyValueList& rows);
    // Ends the focused field's editing (its text goes into its row) and returns the rows.
    const KeyValueList& getKeyValuearray();
    void keyboardDidShow(const NSNotification& notification);
    void doneToolbarTapped();

    const std::shared_ptr<UIScrollView>& scrollView() const { return scrollView_; }
    std::shared_ptr<UITextField> field(long row) const;

    bool textFieldShouldBeginEditing(const std::shared_ptr<UITextField>& textField) override;
    bool shouldChangeCharactersInRange(const std::shared_ptr<UITextField>& textField, NSRange range,
                                       const std::string& string) override;
    bool textFieldShouldEndEditing(const std::shared_ptr<UITextField>& textField) override;
    bool textFieldShouldReturn(const std::shared_ptr<UITextField>& textField) override;
    void scrollViewWillBeginDragging(const std::shared_ptr<UIScrollView>& scrollView) override;

private:
    void drawRows();

    KeyValueList keyValuerray_;
    std::shared_ptr<UIScrollView> scrollView_;
    std::shared_ptr<UIView> contentView_;
    long textFieldTag_ = 0;
    CGRect keyboardFrame_ = CGRectZero;
};
