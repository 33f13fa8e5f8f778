#pragma once
#include <memory>
#include <string>

#include "platform/ui/UIAppearance.h"
#include "platform/ui/UISearchBarDelegate.h"
#include "platform/ui/UIView.h"

class UIButton;
class UITextField;

// A search field with an optional Cancel button at its right. The user types
// into its text field (searchTextField, driven like any text field), after the
// magnifier at the field's left; the bar relays the edits, the Search key
// (Return) and Cancel to its delegate. Cancel is drawn in the bar's tint.
class UISearchBar : public UIView {
public:
    static constexpr CGFloat kHeight = 56;
    static constexpr CGFloat kCancelWidth = 70;

    static std::shared_ptr<UISearchBar> create(CGRect frame);
    explicit UISearchBar(CGRect frame);
    static UIAppearance<UISearchBar>& appearance() { return UIAppearance<UISearchBar>::shared(); }
    // A bar fits its field: as wide as given, kHeight high.
    CGSize sizeThatFits(CGSize size) const override;

    std::string text() const;
    // In code: the delegate hears nothing.
    void setText(const std::string& text);
    std::string placeholder() const;
    void setPlaceholder(const std::string& placeholder);

    bool showsCancelButton() const { return showsCancelButton_; }
    void setShowsCancelButton(bool shows) { setShowsCancelButton(shows, false); }
    void setShowsCancelButton(bool shows, bool animated);

    std::shared_ptr<UISearchBarDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<UISearchBarDelegate> delegate) { delegate_ = std::move(delegate); }

    const std::shared_ptr<UITextField>& searchTextField() const { return field_; }
    const std::shared_ptr<UIButton>& cancelButton() const { return cancel_; }

    bool isFirstResponder() const;
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;

    void layoutSubviews() override;
    void setFrame(CGRect frame) override;
    void setTintColor(std::shared_ptr<UIColor> color) override;
    void didMoveToWindow() override;

private:
    class FieldRelay;
    void build();
    // Cancel takes the tint the bar has where it is shown, its own or inherited.
    void tintCancel();

    std::shared_ptr<UITextField> field_;
    std::shared_ptr<UIButton> cancel_;
    std::shared_ptr<FieldRelay> relay_;
    std::weak_ptr<UISearchBarDelegate> delegate_;
    bool showsCancelButton_ = false;
};
