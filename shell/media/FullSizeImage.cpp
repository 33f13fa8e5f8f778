/*
 * Shows a picture over the whole view with zoom, a fading menu and a flight from and back to a
 * thumbnail's place. createImageViewWithImage has to run first, since it builds the views the
 * other methods work on. showFromPoint then stores the thumbnail's place, grows the image from it
 * and brings in the menu. Close, Delete and a long downward drag all end in closeImage, which
 * shrinks the image to the stored place and takes the view off its superview. The tap and button
 * handlers hold the view weakly, so they do not keep it alive.
 */
#include "shell/media/FullSizeImage.h"

#include "platform/foundation/RunLoop.h"
#include "platform/graphics/UIFont.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "platform/ui/UITouch.h"
#include "store/AppConstants.h"

namespace {
constexpr CGFloat kImageTop = 70;
constexpr CGFloat kBarHeight = 50;
constexpr CGFloat kButtonWidth = 65;
constexpr double kMenuDuration = 0.2;
constexpr double kMenuAfterZoomOut = 0.5;

std::shared_ptr<UIFont> menuFont() { return UIFont::fontWithName("Avenir-Medium", 18); }

std::shared_ptr<UIButton> menuButton(CGRect frame, const std::string& title) {
    auto button = std::make_shared<UIButton>(frame);
    button->setTitle(title, UIControlStateNormal);
    button->titleLabel()->setFont(menuFont());
    button->setTitleColor(AppConstants::app_navBar_title_color(), UIControlStateNormal);
    return button;
}
}  // namespace

FullSizeImage::FullSizeImage(CGRect frame) : UIView(frame), kFrame(frame) {}

void FullSizeImage::createImageViewWithImage(const std::shared_ptr<UIImage>& image, const std::string& imageName) {
    setBackgroundColor(UIColor::clearColor());
    auto weak = weakSelf();
    auto singleTap = std::make_shared<UITapGestureRecognizer>([weak](const std::shared_ptr<UIGestureRecognizer>& r) {
        if (auto me = weak.lock()) me->handleSingleTap(r);
    });
    singleTap->setNumberOfTapsRequired(1);
    singleTap->setDelegate(self());
    auto doubleTap = std::make_shared<UITapGestureRecognizer>([weak](const std::shared_ptr<UIGestureRecognizer>& r) {
        if (auto me = weak.lock()) me->handleDoubleTap(r);
    });
    doubleTap->setNumberOfTapsRequired(2);
    doubleTap->setDelegate(self());
    // A single tap waits until a double tap is ruled out. Without this the first tap of a double
    // tap would switch the menu before the zoom.
    singleTap->requireGestureRecognizerToFail(doubleTap);

    scrollView_ = std::make_shared<UIScrollView>(kFrame);
    scrollView_->setMinimumZoomScale(kMinimumZoom);
    scrollView_->setMaximumZoomScale(kMaximumZoom);
    scrollView_->setContentInset(UIEdgeInsets{});
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setShowsVerticalScrollIndicator(false);
    scrollView_->setAlwaysBounceVertical(true);
    scrollView_->setAlwaysBounceHorizontal(true);
    scrollView_->setDelegate(self());
    scrollView_->addGestureRecognizer(singleTap);
    scrollView_->addGestureRecognizer(doubleTap);
    addSubview(scrollView_);

    const CGSize area = scrollView_->frame().size;
    // A frame 844 high gives an image view 774 high, starting at 70. This holds until
    // showFromPoint sets frames of its own.
    imageView_ = std::make_shared<UIImageView>(CGRectMake(0, kImageTop, area.width, area.height - kImageTop));
    imageView_->setImage(image);
    imageView_->setContentMode(UIViewContentModeScaleAspectFit);
    imageView_->setUserInteractionEnabled(true);
    imageView_->setClipsToBounds(true);
    scrollView_->addSubview(imageView_);
    scrollView_->setContentSize(imageView_->frame().size);

    const CGFloat statusBar = AppConstants::statusBarHeight();
    const CGFloat width = frame().size.width;
    transView = std::make_shared<UIView>(frame());
    transView->setBackgroundColor(UIColor::clearColor());
    // transView covers the whole view above the scroll view, so with interaction on it would take
    // the taps and drags meant for the picture. A view without interaction also shuts out its
    // subviews, which is why the two buttons are added to this view and not to transView.
    transView->setUserInteractionEnabled(false);
    // With a status bar of 47 the bar is 97 high, and the title and buttons start at 47 to stay
    // clear of it.
    topView = std::make_shared<UIView>(CGRectMake(0, 0, width, statusBar + kBarHeight));
    topView->setBackgroundColor(UIColor::whiteColor());
    auto title = std::make_shared<UILabel>(CGRectMake(0, statusBar, width, kBarHeight));
    title->setText(imageName);
    title->setTextAlignment(NSTextAlignment::Center);
    title->setFont(menuFont());
    title->setTextColor(AppConstants::app_navBar_title_color());
    topView->addSubview(title);
    transView->addSubview(topView);
    addSubview(transView);

    cancelBtn = menuButton(CGRectMake(0, statusBar, kButtonWidth, kBarHeight), "Close");
    cancelBtn->setAnswersEscape();
    cancelBtn->addTarget(UIControlEventTouchUpInside, [weak](const std::shared_ptr<UIControl>&) {
        if (auto me = weak.lock()) me->cancelBtnTapped();
    });
    deleteBtn = menuButton(CGRectMake(width - kButtonWidth, statusBar, kButtonWidth, kBarHeight), "Delete");
    deleteBtn->addTarget(UIControlEventTouchUpInside, [weak](const std::shared_ptr<UIControl>&) {
        if (auto me = weak.lock()) me->deleteBtnTapped();
    });
    addSubview(cancelBtn);
    addSubview(deleteBtn);

    // Alpha 0 gives showMenu something to fade in from, and the hidden flag is what
    // handleSingleTap reads to choose between showing and hiding.
    for (const std::shared_ptr<UIView>& view : {transView, std::shared_ptr<UIView>(cancelBtn),
                                                std::shared_ptr<UIView>(deleteBtn)}) {
        view->setAlpha(0);
        view->setHidden(true);
    }
}

void FullSizeImage::showFromPoint(CGRect rect) {
    // Kept for closeImage, which sends the image back to the same origin. The rectangle's size
    // plays no part: the image starts as a square of kThumbnailSide.
    animationPt_ = rect;
    if (!scrollView_ || !imageView_) return;
    scrollView_->setBackgroundColor(UIColor::clearColor());
    imageView_->setFrame(CGRectMake(rect.origin.x, rect.origin.y, kThumbnailSide, kThumbnailSide));
    auto weak = weakSelf();
    UIView::animateWithDuration(
        0.5, 0, 0.8, 0.5, 0,
        [this] {
            imageView_->setFrame(kFrame);
            scrollView_->setBackgroundColor(UIColor::blackColor());
        },
        [weak](bool) {
            if (auto me = weak.lock()) me->showMenu();
        });
}

// Reached when the opening flight ends, on a single tap and after a zoom-out. Running it with the
// menu already up changes nothing, so these callers need not check.
void FullSizeImage::showMenu() {
    if (!transView) return;
    UIView::animateWithDuration(kMenuDuration, 0, 0,
                                [this] {
                                    for (const std::shared_ptr<UIView>& view :
                                         {transView, std::shared_ptr<UIView>(cancelBtn),
                                          std::shared_ptr<UIView>(deleteBtn)}) {
                                        // The hidden flag does not fade, so it is cleared first
                                        // and the alpha alone carries the animation.
                                        view->setHidden(false);
                                        view->setAlpha(1);
                                    }
                                },
                                nullptr);
}

void FullSizeImage::hideMenu() {
    if (!transView) return;
    auto weak = weakSelf();
    // The views are hidden in the completion, since hiding them at once would cut off the fade.
    // For those 0.2 s handleSingleTap still takes the menu as shown.
    UIView::animateWithDuration(
        kMenuDuration, 0, 0,
        [this] {
            transView->setAlpha(0);
            cancelBtn->setAlpha(0);
            deleteBtn->setAlpha(0);
        },
        [weak](bool) {
            auto me = weak.lock();
            if (!me) return;
            // A menu shown again meanwhile stays shown.
            for (const std::shared_ptr<UIView>& view :
                 {me->transView, std::shared_ptr<UIView>(me->cancelBtn), std::shared_ptr<UIView>(me->deleteBtn)}) {
                if (view->alpha() == 0) view->setHidden(true);
            }
        });
}

void FullSizeImage::closeImage() {
    if (!scrollView_ || !imageView_) return;
    hideMenu();
    // Cleared before the flight and not during it, so what lies below is visible while the image
    // shrinks.
    scrollView_->setBackgroundColor(UIColor::clearColor());
    auto weak = weakSelf();
    UIView::animateWithDuration(
        0.3, 0, UIViewAnimationOptionCurveLinear,
        [this] {
            imageView_->setFrame(CGRectMake(animationPt_.origin.x, animationPt_.origin.y, kThumbnailSide,
                                            kThumbnailSide));
        },
        [weak](bool) {
            auto me = weak.lock();
            if (!me) return;
            // The flag says that a drag may close the view, not that one did.
            // scrollViewDidEndDragging clears it before closing, so a second drag during the
            // flight starts no second close, and it is set again here.
            me->isCloseByDrag_ = true;
            me->setHidden(true);
            // The superview may hold the last other reference; the local pointer keeps the view
            // alive to the end of this block.
            me->removeFromSuperview();
        });
}

void FullSizeImage::cancelBtnTapped() { closeImage(); }

void FullSizeImage::deleteBtnTapped() {
    // The delegate is told as soon as the closing flight has begun, so the view is normally still
    // on screen during the call. Nothing is deleted here; that is left to the delegate.
    closeImage();
    if (auto d = delegate()) d->didDeleteBtnTapped();
}

void FullSizeImage::handleSingleTap(const std::shared_ptr<UIGestureRecognizer>&) {
    if (!transView) return;
    if (transView->isHidden())
        showMenu();
    else
        hideMenu();
}

void FullSizeImage::handleDoubleTap(const std::shared_ptr<UIGestureRecognizer>&) {
    if (!scrollView_) return;
    // Any zoom above the minimum counts as zoomed in, so a half-pinched picture goes back to the
    // minimum and not on to the maximum.
    if (scrollView_->zoomScale() > scrollView_->minimumZoomScale()) {
        scrollView_->setZoomScale(scrollView_->minimumZoomScale(), true);
        auto weak = weakSelf();
        // Zooming makes the scroll view ask viewForZoomingInScrollView, which hides the menu. The
        // wait of 0.5 s lets that 0.2 s fade finish before the menu returns.
        RunLoop::main().postAfter(kMenuAfterZoomOut, [weak] {
            if (auto me = weak.lock()) me->showMenu();
        });
    } else {
        scrollView_->setZoomScale(scrollView_->maximumZoomScale(), true);
    }
}

CGRect FullSizeImage::zoomRectForScrollView(const std::shared_ptr<UIScrollView>& scrollView, float scale,
                                            CGPoint center) const {
    // Written as a negation so that a NaN scale is caught too, along with 0 and negative ones,
    // before the division.
    if (!scrollView || !(scale > 0)) return CGRectZero;
    const CGSize size = scrollView->frame().size;
    const CGFloat width = size.width / scale, height = size.height / scale;
    // In a scroll view of 390 by 844, scale 2 round the point 100, 200 gives 195 by 422 at 2.5,
    // -11. The result is not clamped, so it can reach past the content.
    return CGRectMake(center.x - width / 2, center.y - height / 2, width, height);
}

// The order of adding decides this: the scroll view goes in before the menu, so it is the view
// returned, not the image view inside it.
std::shared_ptr<UIView> FullSizeImage::imageToBeFramed() const {
    return subviews().empty() ? nullptr : subviews().front();
}

// Besides naming the view to scale, this serves as the signal that a zoom is starting, which is
// when the menu has to go.
std::shared_ptr<UIView> FullSizeImage::viewForZoomingInScrollView(const std::shared_ptr<UIScrollView>&) {
    hideMenu();
    return imageView_;
}

void FullSizeImage::scrollViewDidEndDragging(const std::shared_ptr<UIScrollView>& scrollView, bool) {
    if (!scrollView) return;
    // Measured in the superview, so the scrolling of the content does not distort the distance. In
    // a view 844 high the drag must pass about 281 points downwards, and at minimum zoom, as the
    // same drag on an enlarged picture is meant to pan it.
    const CGPoint drag = scrollView->panGestureRecognizer()->translationInView(scrollView->superview());
    if (drag.y > frame().size.height / 3 && scrollView->zoomScale() <= scrollView->minimumZoomScale() &&
        isCloseByDrag_) {
        isCloseByDrag_ = false;
        closeImage();
    }
}

// Refusing touches that land on a button leaves Close and Delete to act without the tap also
// switching the menu or zooming. A null touch is accepted.
bool FullSizeImage::shouldReceiveTouch(const std::shared_ptr<UIGestureRecognizer>&,
                                       const std::shared_ptr<UITouch>& touch) {
    return !(touch && std::dynamic_pointer_cast<UIButton>(touch->view()));
}
