#pragma once
#include <map>
#include <memory>
#include <string>

#include "platform/ui/UIControl.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

class UIImage;  // the drawing library's image

enum UIButtonType {
    UIButtonTypeCustom = 0,
    UIButtonTypeSystem = 1,
    UIButtonTypeDetailDisclosure = 2,
    UIButtonTypeInfoLight = 3,
    UIButtonTypeInfoDark = 4,
    UIButtonTypeContactAdd = 5,
    UIButtonTypeClose = 7,
};

// A control with a title and an image per state, laid out side by side (image
// first) in the middle of the bounds less the content insets; a background
// image fills the bounds. A state without a value of its own shows the normal
// state's. The title label and image view are subviews of the button.
class UIButton : public UIControl {
public:
    static constexpr CGFloat kDefaultFontSize = 15;

    // A custom button.
    explicit UIButton(CGRect frame = CGRectZero);
    static std::shared_ptr<UIButton> buttonWithType(UIButtonType type);
    UIButtonType buttonType() const { return type_; }

    void setTitle(std::string title, UIControlState state);
    std::string titleForState(UIControlState state) const;
    // Nullptr drops the state's own colour.
    void setTitleColor(std::shared_ptr<UIColor> color, UIControlState state);
    // Without colours of its own: white for a custom button, the tint colour for
    // the others (grey while disabled).
    std::shared_ptr<UIColor> titleColorForState(UIControlState state) const;
    void setImage(std::shared_ptr<UIImage> image, UIControlState state);
    std::shared_ptr<UIImage> imageForState(UIControlState state) const;
    void setBackgroundImage(std::shared_ptr<UIImage> image, UIControlState state);
    std::shared_ptr<UIImage> backgroundImageForState(UIControlState state) const;

    // For the current state.
    std::string currentTitle() const { return titleForState(state()); }
    std::shared_ptr<UIColor> currentTitleColor() const { return titleColorForState(state()); }
    std::shared_ptr<UIImage> currentImage() const { return imageForState(state()); }
    std::shared_ptr<UIImage> currentBackgroundImage() const { return backgroundImageForState(state()); }

    // Never null; the label shows the current title (set fonts and line breaks
    // here; title and colour follow the state).
    const std::shared_ptr<UILabel>& titleLabel() const;
    // Never null; shows the current image.
    const std::shared_ptr<UIImageView>& imageView() const;

    UIEdgeInsets contentEdgeInsets() const { return contentEdgeInsets_; }
    void setContentEdgeInsets(UIEdgeInsets insets);
    // Shift the title and image from their laid-out places.
    UIEdgeInsets titleEdgeInsets() const { return titleEdgeInsets_; }
    void setTitleEdgeInsets(UIEdgeInsets insets);
    UIEdgeInsets imageEdgeInsets() const { return imageEdgeInsets_; }
    void setImageEdgeInsets(UIEdgeInsets insets);

    void setEnabled(bool enabled) override;
    void setSelected(bool selected) override;
    void setHighlighted(bool highlighted) override;
    void setTintColor(std::shared_ptr<UIColor> color) override;

    void layoutSubviews() override;
    // Title and image side by side plus the content insets.
    CGSize sizeThatFits(CGSize size) const override;
    void didMoveToSuperview() override;

private:
    template <class T>
    using PerState = std::map<UIControlState, T>;
    template <class T>
    static T lookUp(const PerState<T>& values, UIControlState state);
    // Shows the current state's title, colour and image.
    void refresh();
    void attachParts() const;

    UIButtonType type_ = UIButtonTypeCustom;
    PerState<std::string> titles_;
    PerState<std::shared_ptr<UIColor>> titleColors_;
    PerState<std::shared_ptr<UIImage>> images_;
    PerState<std::shared_ptr<UIImage>> backgroundImages_;
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UIImageView> imageView_;
    UIEdgeInsets contentEdgeInsets_;
    UIEdgeInsets titleEdgeInsets_;
    UIEdgeInsets imageEdgeInsets_;
};
