#pragma once
#include <memory>
#include <string>

#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIScrollViewDelegate.h"
#include "platform/ui/UIView.h"
#include "shell/media/FullSizeImageDelegate.h"

class UIButton;
class UIImage;
class UIImageView;
class UIScrollView;
class UITouch;

// A full-window photo viewer that grows out of a thumbnail, zooms from 1x to
// 4x and offers Close and Delete. Made with std::make_shared; it removes
// itself from its superview once its closing animation ends.
class FullSizeImage : public UIView, public UIScrollViewDelegate, public UIGestureRecognizerDelegate {
public:
    static constexpr CGFloat kThumbnailSide = 70;
    static constexpr CGFloat kMinimumZoom = 1.0;
    static constexpr CGFloat kMaximumZoom = 4.0;

    // initWithFrame: the full-size frame (as a rule the key window's bounds).
    explicit FullSizeImage(CGRect frame);

    void set_frame(CGRect frame) { kFrame = frame; }
    // Builds the scroll view, the image view, the top bar titled `imageName`
    // and the two buttons; the menu starts hidden.
    void createImageViewWithImage(const std::shared_ptr<UIImage>& image, const std::string& imageName);
    // Grows the photo from `rect` (the thumbnail, in window coordinates), then shows the menu.
    void showFromPoint(CGRect rect);
    // Shrinks the photo back to the thumbnail's corner and removes the viewer.
    void closeImage();
    void cancelBtnTapped();
    // Closes, then tells the delegate; the viewer itself touches no file.
    void deleteBtnTapped();
    void handleSingleTap(const std::shared_ptr<UIGestureRecognizer>& recognizer);
    void handleDoubleTap(const std::shared_ptr<UIGestureRecognizer>& recognizer);
    CGRect zoomRectForScrollView(const std::shared_ptr<UIScrollView>& scrollView, float scale, CGPoint center) const;
    std::shared_ptr<UIView> imageToBeFramed() const;

    // UIScrollViewDelegate: zooming hides the menu; a long downward drag at 1x closes.
    std::shared_ptr<UIView> viewForZoomingInScrollView(const std::shared_ptr<UIScrollView>& scrollView) override;
    void scrollViewDidEndDragging(const std::shared_ptr<UIScrollView>& scrollView, bool decelerate) override;
    // UIGestureRecognizerDelegate: taps on the buttons are not taps on the photo.
    bool shouldReceiveTouch(const std::shared_ptr<UIGestureRecognizer>& gestureRecognizer,
                            const std::shared_ptr<UITouch>& touch) override;

    std::shared_ptr<FullSizeImageDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<FullSizeImageDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<UIScrollView>& scrollView() const { return scrollView_; }
    void setScrollView(std::shared_ptr<UIScrollView> scrollView) { scrollView_ = std::move(scrollView); }
    const std::shared_ptr<UIImageView>& imageView() const { return imageView_; }
    void setImageView(std::shared_ptr<UIImageView> imageView) { imageView_ = std::move(imageView); }
    CGPoint translation() const { return translation_; }
    void setTranslation(CGPoint translation) { translation_ = translation; }

    // Read access for the screens' tests.
    bool isCloseByDrag() const { return isCloseByDrag_; }
    const std::shared_ptr<UIView>& menuView() const { return transView; }
    const std::shared_ptr<UIView>& topBar() const { return topView; }
    const std::shared_ptr<UIButton>& closeButton() const { return cancelBtn; }
    const std::shared_ptr<UIButton>& deleteButton() const { return deleteBtn; }

private:
    void showMenu();
    void hideMenu();
    std::shared_ptr<FullSizeImage> self() { return std::static_pointer_cast<FullSizeImage>(shared_from_this()); }
    std::weak_ptr<FullSizeImage> weakSelf() { return self(); }

    std::shared_ptr<UIImage> fullSizeImg_;  // kept as declared; the viewer shows imageView's image
    double start = 0;
    CGRect kFrame;
    CGRect animationPt_;
    std::shared_ptr<UIView> transView;
    std::shared_ptr<UIView> topView;
    std::shared_ptr<UIButton> cancelBtn;
    std::shared_ptr<UIButton> deleteBtn;
    bool isCloseByDrag_ = true;
    std::weak_ptr<FullSizeImageDelegate> delegate_;
    std::shared_ptr<UIScrollView> scrollView_;
    std::shared_ptr<UIImageView> imageView_;
    CGPoint translation_;
};
