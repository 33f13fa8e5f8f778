#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/TitleTextAttributes.h"
#include "platform/ui/UIAppearance.h"

class UIImage;  // the image library's

// A controller's entry on a tab bar: title, images, and whether it can be chosen.
class UITabBarItem {
public:
    // Both take the settings of the class's appearance proxy.
    UITabBarItem() { appearance().applyTo(*this); }
    UITabBarItem(std::string title, std::shared_ptr<UIImage> image, std::shared_ptr<UIImage> selectedImage)
        : title_(std::move(title)), image_(std::move(image)), selectedImage_(std::move(selectedImage)) {
        appearance().applyTo(*this);
    }
    static UIAppearance<UITabBarItem>& appearance() { return UIAppearance<UITabBarItem>::shared(); }

    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }
    const std::shared_ptr<UIImage>& image() const { return image_; }
    void setImage(std::shared_ptr<UIImage> image) { image_ = std::move(image); }
    const std::shared_ptr<UIImage>& selectedImage() const { return selectedImage_; }
    void setSelectedImage(std::shared_ptr<UIImage> image) { selectedImage_ = std::move(image); }
    long tag() const { return tag_; }
    void setTag(long tag) { tag_ = tag; }
    // A disabled item ignores taps.
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    // The title's font and colour in a state (normal, or selected for the chosen tab).
    NSAttributes titleTextAttributesForState(UIControlState state) const { return titleTextAttributes_.forState(state); }
    void setTitleTextAttributes(NSAttributes attributes, UIControlState state) {
        titleTextAttributes_.set(std::move(attributes), state);
    }
    const std::optional<std::string>& badgeValue() const { return badgeValue_; }
    void setBadgeValue(std::optional<std::string> value) { badgeValue_ = std::move(value); }

private:
    std::string title_;
    std::shared_ptr<UIImage> image_;
    std::shared_ptr<UIImage> selectedImage_;
    long tag_ = 0;
    bool enabled_ = true;
    std::optional<std::string> badgeValue_;
    TitleTextAttributes titleTextAttributes_;
};
