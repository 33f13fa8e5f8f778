#pragma once
#include <memory>

#include "platform/ui/UIView.h"

class UIImage;  // the drawing library's image

// Shows an image placed by the view's content mode. Takes no touches unless
// told to (as on the platform).
class UIImageView : public UIView {
public:
    explicit UIImageView(CGRect frame = CGRectZero);
    // Sized to the image (once the drawing library measures images).
    explicit UIImageView(std::shared_ptr<UIImage> image);

    const std::shared_ptr<UIImage>& image() const { return image_; }
    void setImage(std::shared_ptr<UIImage> image);
    const std::shared_ptr<UIImage>& highlightedImage() const { return highlightedImage_; }
    void setHighlightedImage(std::shared_ptr<UIImage> image);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);
    // What is shown: the highlighted image while highlighted (when there is
    // one), else the image.
    std::shared_ptr<UIImage> displayedImage() const;

    // The shown image's size; the view's own size when it shows none.
    CGSize sizeThatFits(CGSize size) const override;

private:
    std::shared_ptr<UIImage> image_;
    std::shared_ptr<UIImage> highlightedImage_;
    bool highlighted_ = false;
};
