/*
 * Keeps titles, colours and images per control state and shows those of the current state in one
 * label and one image view. Setting a title, colour or image, or changing the state or tint, ends
 * in refresh(), which copies the current values into both parts and asks for layout and drawing.
 * layoutSubviews then places the parts. They can become subviews only once a shared_ptr owns the
 * button, so attachParts() is tried from several places.
 */
#include "platform/ui/UIButton.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/TextMeasuring.h"

// No shared_ptr owns the button yet, so the parts can't be added as subviews here. They stay
// hidden until refresh() finds a title or an image.
UIButton::UIButton(CGRect frame)
    : UIControl(frame), titleLabel_(std::make_shared<UILabel>()), imageView_(std::make_shared<UIImageView>()) {
    setOpaque(false);
    if (auto font = TextMeasuring::systemFontOfSize(kDefaultFontSize)) titleLabel_->setFont(font);
    titleLabel_->setHidden(true);
    imageView_->setHidden(true);
    titleLabel_->setTextColor(UIColor::whiteColor());
}

std::shared_ptr<UIButton> UIButton::buttonWithType(UIButtonType type) {
    auto button = std::make_shared<UIButton>();
    // Must come before refresh(), because the fallback title colour depends on the type.
    button->type_ = type;
    button->refresh();
    return button;
}

// Matches the whole state value, not its bits: with values for normal and selected only, a button
// both selected and highlighted gets the normal one. An empty string or null pointer counts as no
// value, so storing one brings back the normal state's.
template <class T>
T UIButton::lookUp(const PerState<T>& values, UIControlState state) {
    auto it = values.find(state);
    if (it != values.end() && it->second != T{}) return it->second;
    it = values.find(UIControlStateNormal);
    return it != values.end() ? it->second : T{};
}

void UIButton::setTitle(std::string title, UIControlState state) {
    titles_[state] = std::move(title);
    refresh();
}

std::string UIButton::titleForState(UIControlState state) const { return lookUp(titles_, state); }

void UIButton::setTitleColor(std::shared_ptr<UIColor> color, UIControlState state) {
    titleColors_[state] = std::move(color);
    refresh();
}

std::shared_ptr<UIColor> UIButton::titleColorForState(UIControlState state) const {
    if (auto color = lookUp(titleColors_, state)) return color;
    if (type_ == UIButtonTypeCustom) return UIColor::whiteColor();
    // Tests the bit, so disabled combined with another state is grey too.
    if (state & UIControlStateDisabled) return UIColor::colorWithWhite(0.5, 0.5);
    return tintColor();
}

void UIButton::setImage(std::shared_ptr<UIImage> image, UIControlState state) {
    images_[state] = std::move(image);
    refresh();
}

std::shared_ptr<UIImage> UIButton::imageForState(UIControlState state) const { return lookUp(images_, state); }

void UIButton::setBackgroundImage(std::shared_ptr<UIImage> image, UIControlState state) {
    backgroundImages_[state] = std::move(image);
    // The background takes no part in layout or sizeThatFits, so a redraw is enough.
    setNeedsDisplay();
}

std::shared_ptr<UIImage> UIButton::backgroundImageForState(UIControlState state) const {
    return lookUp(backgroundImages_, state);
}

const std::shared_ptr<UILabel>& UIButton::titleLabel() const {
    attachParts();
    return titleLabel_;
}

const std::shared_ptr<UIImageView>& UIButton::imageView() const {
    attachParts();
    return imageView_;
}

void UIButton::setContentEdgeInsets(UIEdgeInsets insets) {
    contentEdgeInsets_ = insets;
    setNeedsLayout();
}

void UIButton::setTitleEdgeInsets(UIEdgeInsets insets) {
    titleEdgeInsets_ = insets;
    setNeedsLayout();
}

void UIButton::setImageEdgeInsets(UIEdgeInsets insets) {
    imageEdgeInsets_ = insets;
    setNeedsLayout();
}

void UIButton::setEnabled(bool enabled) {
    // The base goes first, because refresh() picks its values by state().
    UIControl::setEnabled(enabled);
    refresh();
}

void UIButton::setSelected(bool selected) {
    UIControl::setSelected(selected);
    refresh();
}

void UIButton::setHighlighted(bool highlighted) {
    UIControl::setHighlighted(highlighted);
    refresh();
}

void UIButton::setTintColor(std::shared_ptr<UIColor> color) {
    UIControl::setTintColor(std::move(color));
    refresh();
}

void UIButton::refresh() {
    std::string title = currentTitle();
    titleLabel_->setText(title);
    titleLabel_->setTextColor(currentTitleColor());
    // The hidden flag also steers layoutSubviews, which gives a hidden part no room.
    titleLabel_->setHidden(title.empty());
    auto image = currentImage();
    imageView_->setImage(image);
    imageView_->setHidden(image == nullptr);
    attachParts();
    setNeedsLayout();
    setNeedsDisplay();
}

void UIButton::attachParts() const {
    // Parts made while the button is still being constructed join it later.
    if (UIResponder::weak_from_this().expired()) return;
    auto* self = const_cast<UIButton*>(this);
    // The image view goes in before the label, so the title lies on top where insets make them
    // overlap.
    if (imageView_->superview().get() != this) self->addSubview(imageView_);
    if (titleLabel_->superview().get() != this) self->addSubview(titleLabel_);
}

void UIButton::didMoveToSuperview() { attachParts(); }

void UIButton::layoutSubviews() {
    attachParts();
    CGRect content = UIEdgeInsetsInsetRect(bounds(), contentEdgeInsets_);
    CGSize imageSize = imageView_->isHidden() ? CGSizeZero : TextMeasuring::sizeOfImage(imageView_->image());
    // The image takes its room before the title. The inner max covers insets wider than the
    // bounds, which make the content width negative.
    imageSize.width = std::min(imageSize.width, std::max<CGFloat>(0, content.size.width));
    imageSize.height = std::min(imageSize.height, std::max<CGFloat>(0, content.size.height));
    CGSize titleSize = CGSizeZero;
    if (!titleLabel_->isHidden()) {
        CGFloat room = std::max<CGFloat>(0, content.size.width - imageSize.width);
        CGSize measured = titleLabel_->sizeThatFits(CGSizeMake(room, content.size.height));
        // Unmeasured (no measurer yet) the title takes the room left.
        titleSize.width = measured.width > 0 ? std::min(measured.width, room) : room;
        titleSize.height = measured.height > 0 ? std::min(measured.height, content.size.height) : content.size.height;
    }
    // With content 200 wide from x 0, an image of 24 and a title of 60, spare is 116: centred, the
    // image starts at 58 and the title at 82. Alignments other than left and right stay centred.
    const CGFloat spare = content.size.width - imageSize.width - titleSize.width;
    CGFloat x = content.origin.x + spare / 2;
    if (contentHorizontalAlignment() == UIControlContentHorizontalAlignmentLeft) x = content.origin.x;
    if (contentHorizontalAlignment() == UIControlContentHorizontalAlignmentRight) x = content.origin.x + spare;
    auto middle = [&](CGFloat height) { return content.origin.y + (content.size.height - height) / 2; };
    // Insets apply after placing, so moving one part never moves the other. Left 10 with right -10
    // shifts a part by 10; left 10 alone also narrows it by 10.
    imageView_->setFrame(UIEdgeInsetsInsetRect(
        CGRectMake(x, middle(imageSize.height), imageSize.width, imageSize.height), imageEdgeInsets_));
    titleLabel_->setFrame(UIEdgeInsetsInsetRect(
        CGRectMake(x + imageSize.width, middle(titleSize.height), titleSize.width, titleSize.height),
        titleEdgeInsets_));
}

// The natural size, whatever size is offered; title and image insets don't count. An image of 24
// by 24, a title of 60.2 by 18 and content insets of 8 all round give 101 by 40.
CGSize UIButton::sizeThatFits(CGSize size) const {
    (void)size;
    CGSize imageSize = currentImage() ? TextMeasuring::sizeOfImage(currentImage()) : CGSizeZero;
    CGSize titleSize = currentTitle().empty() ? CGSizeZero : titleLabel_->sizeThatFits(CGSizeZero);
    return CGSizeMake(
        std::ceil(imageSize.width + titleSize.width + contentEdgeInsets_.left + contentEdgeInsets_.right),
        std::ceil(std::max(imageSize.height, titleSize.height) + contentEdgeInsets_.top + contentEdgeInsets_.bottom));
}
