/*
 * Holds a normal and a highlighted image and picks which one shows. The setters ask for a redraw
 * but leave the frame alone.
 */
#include "platform/ui/UIImageView.h"

#include "platform/ui/TextMeasuring.h"

UIImageView::UIImageView(CGRect frame) : UIView(frame) {
    setUserInteractionEnabled(false);
    setOpaque(false);
}

// The frame is measured from the image before the body moves it into the member; measuring
// afterwards would find the parameter empty.
UIImageView::UIImageView(std::shared_ptr<UIImage> image)
    : UIImageView(CGRect{CGPointZero, TextMeasuring::sizeOfImage(image)}) {
    image_ = std::move(image);
}

void UIImageView::setImage(std::shared_ptr<UIImage> image) {
    image_ = std::move(image);
    setNeedsDisplay();
}

void UIImageView::setHighlightedImage(std::shared_ptr<UIImage> image) {
    highlightedImage_ = std::move(image);
    setNeedsDisplay();
}

void UIImageView::setHighlighted(bool highlighted) {
    highlighted_ = highlighted;
    setNeedsDisplay();
}

std::shared_ptr<UIImage> UIImageView::displayedImage() const {
    // Highlighted without a highlighted image falls back to the normal one, which may be null.
    return highlighted_ && highlightedImage_ ? highlightedImage_ : image_;
}

CGSize UIImageView::sizeThatFits(CGSize size) const {
    auto shown = displayedImage();
    if (!shown) return UIView::sizeThatFits(size);
    return TextMeasuring::sizeOfImage(shown);
}
