/*
 * Joins a text field and a cancel button into one bar and passes their events to the bar's
 * delegate. Construction has two steps: the constructor makes a bare view, and build, called by
 * create, adds the parts once a shared_ptr owns the bar. Text, placeholder and first responder
 * calls are forwarded to the field. Edits, clicks and focus changes come back through the relay or
 * the control targets.
 */
#include "platform/ui/UISearchBar.h"

#include <algorithm>

#include "platform/ui/SearchGlyphView.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UITextFieldDelegate.h"

namespace {
constexpr CGFloat kMargin = 8;
constexpr CGFloat kFieldHeight = 36;
// The magnifier keeps clear of the field's rounded left edge, and the text
// begins after it.
constexpr CGFloat kGlyphWidth = 30;
}  // namespace

// The bar's own text field reports to the bar, which speaks to its delegate.
class UISearchBar::FieldRelay : public UITextFieldDelegate {
public:
    explicit FieldRelay(UISearchBar& bar) : bar_(bar) {}

    void textFieldDidBeginEditing(const std::shared_ptr<UITextField>&) override {
        if (auto delegate = bar_.delegate()) delegate->searchBarTextDidBeginEditing(self());
    }
    void textFieldDidEndEditing(const std::shared_ptr<UITextField>&) override {
        if (auto delegate = bar_.delegate()) delegate->searchBarTextDidEndEditing(self());
    }
    bool shouldChangeCharactersInRange(const std::shared_ptr<UITextField>&, NSRange range,
                                       const std::string& string) override {
        auto delegate = bar_.delegate();
        // Without a delegate every edit is allowed.
        return !delegate || delegate->shouldChangeTextInRange(self(), range, string);
    }
    bool textFieldShouldReturn(const std::shared_ptr<UITextField>&) override {
        // The return key counts as a click on search; the answer is false with or without a
        // delegate.
        if (auto delegate = bar_.delegate()) delegate->searchBarSearchButtonClicked(self());
        return false;
    }

private:
    std::shared_ptr<UISearchBar> self() { return std::static_pointer_cast<UISearchBar>(bar_.shared_from_this()); }
    // A plain reference, as the bar owns the relay: a shared_ptr back to the bar would keep both
    // alive for good.
    UISearchBar& bar_;
};

std::shared_ptr<UISearchBar> UISearchBar::create(CGRect frame) {
    // build calls shared_from_this, which throws until make_shared has returned, so it cannot run
    // in the constructor.
    auto bar = std::make_shared<UISearchBar>(frame);
    bar->build();
    return bar;
}

// field_ and cancel_ are still null here, which is why the methods below test for them.
UISearchBar::UISearchBar(CGRect frame) : UIView(frame) { appearance().applyTo(*this); }

void UISearchBar::build() {
    field_ = std::make_shared<UITextField>();
    field_->setBackgroundColor(UIColor::colorWithWhite(0.93, 1));
    field_->layer()->setCornerRadius(10);
    field_->setReturnKeyType(UIReturnKeySearch);
    field_->setLeftView(std::make_shared<SearchGlyphView>(CGRectMake(0, 0, kGlyphWidth, kFieldHeight)));
    field_->setLeftViewMode(UITextFieldViewModeAlways);
    relay_ = std::make_shared<FieldRelay>(*this);
    field_->setDelegate(relay_);
    // The bar owns the field and the button, and they hold these handlers. Capturing the bar
    // strongly would form a cycle and it would never be freed.
    std::weak_ptr<UISearchBar> weak = std::static_pointer_cast<UISearchBar>(shared_from_this());
    field_->addTarget(UIControlEventEditingChanged, [weak](const std::shared_ptr<UIControl>&) {
        auto bar = weak.lock();
        if (!bar) return;
        if (auto delegate = bar->delegate()) delegate->textDidChange(bar, bar->text());
    });
    addSubview(field_);

    cancel_ = std::make_shared<UIButton>();
    cancel_->setTitle("Cancel", UIControlStateNormal);
    cancel_->setHidden(true);
    cancel_->addTarget(UIControlEventTouchUpInside, [weak](const std::shared_ptr<UIControl>&) {
        auto bar = weak.lock();
        if (!bar) return;
        if (auto delegate = bar->delegate()) delegate->searchBarCancelButtonClicked(bar);
    });
    addSubview(cancel_);
    tintCancel();
    setNeedsLayout();
    // Laid out at once, so the parts have their frames when create returns.
    layoutSubviews();
}

// Takes whatever width is offered; the height is fixed.
CGSize UISearchBar::sizeThatFits(CGSize size) const { return CGSizeMake(size.width, kHeight); }

// Before build there is no field: reads give an empty string, and a new text or placeholder is
// dropped.
std::string UISearchBar::text() const { return field_ ? field_->text() : std::string(); }
void UISearchBar::setText(const std::string& text) {
    if (field_) field_->setText(text);
}
std::string UISearchBar::placeholder() const { return field_ ? field_->placeholder() : std::string(); }
void UISearchBar::setPlaceholder(const std::string& placeholder) {
    if (field_) field_->setPlaceholder(placeholder);
}

// The change shows immediately; the animation flag is ignored.
void UISearchBar::setShowsCancelButton(bool shows, bool) {
    showsCancelButton_ = shows;
    layoutSubviews();
}

// The field, not the bar, holds first responder status, so the bar answers for it. Without a
// field, becoming fails but resigning succeeds, as there is nothing to give up.
bool UISearchBar::isFirstResponder() const { return field_ && field_->isFirstResponder(); }
bool UISearchBar::becomeFirstResponder() { return field_ && field_->becomeFirstResponder(); }
bool UISearchBar::resignFirstResponder() { return !field_ || field_->resignFirstResponder(); }

void UISearchBar::setFrame(CGRect frame) {
    UIView::setFrame(frame);
    layoutSubviews();
}

void UISearchBar::setTintColor(std::shared_ptr<UIColor> color) {
    UIView::setTintColor(std::move(color));
    tintCancel();
}

void UISearchBar::didMoveToWindow() { tintCancel(); }

// The button's title colour is a copy of the tint, so it must be set again whenever the tint is
// set or the window changes.
void UISearchBar::tintCancel() {
    if (cancel_) cancel_->setTitleColor(tintColor(), UIControlStateNormal);
}

void UISearchBar::layoutSubviews() {
    if (!field_) return;
    const CGRect area = bounds();
    const CGFloat cancelWidth = showsCancelButton_ ? kCancelWidth : 0;
    // The field is centred vertically and keeps a margin on both sides. A bar 390 wide without the
    // cancel button gets a field 374 wide at x 8. With the button, the field gives up kCancelWidth
    // more, and its right margin becomes the gap between them. A very narrow bar gives width 0,
    // not a negative one.
    field_->setFrame(CGRectMake(kMargin, (area.size.height - kFieldHeight) / 2,
                                std::max<CGFloat>(0, area.size.width - 2 * kMargin - cancelWidth), kFieldHeight));
    cancel_->setHidden(!showsCancelButton_);
    cancel_->setFrame(CGRectMake(area.size.width - kCancelWidth, 0, kCancelWidth, area.size.height));
}
