/*
 * Fills the window with a closing message about the account and a single Exit button. Creation
 * builds the backdrop with everything on it and grows it into view; the button then sets two
 * timers, one for the delegate and one for the closing animation, which ends by removing the view.
 * Timers and button hold the view weakly, so they do nothing once it has gone.
 */
#include "account/screens/DeleteAccountView.h"

#include "catalog/screens/CatalogLook.h"
#include "platform/foundation/Dispatch.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "shell/controls/GradientView.h"
#include "shell/controls/TemplateImage.h"
#include "store/AppConstants.h"

// The view needs its shared_ptr before build, which calls shared_from_this to wire the button.
std::shared_ptr<DeleteAccountView> DeleteAccountView::create(CGRect frame,
                                                             std::weak_ptr<DeleteAccountViewDelegate> delegate,
                                                             bool removed) {
    auto view = std::make_shared<DeleteAccountView>(Token{}, frame);
    view->delegate_ = std::move(delegate);
    view->build(removed);
    view->openInAnimation();
    return view;
}

DeleteAccountView::DeleteAccountView(Token, CGRect frame) : UIView(frame) {}

// The icon and message hang from 22% of the height and the button from the bottom edge. In a
// window 667 points high the icon starts near 195, the message near 297 and the button at 547.
void DeleteAccountView::build(bool removed) {
    const CGFloat W = bounds().size.width;
    const CGFloat H = bounds().size.height;
    bgView_ = std::make_shared<UIView>(bounds());
    bgView_->setBackgroundColor(AppConstants::app_theme_color());
    auto gradient = std::make_shared<GradientView>(bounds());
    gradient->setBackgroundColor(AppConstants::app_theme_color_dark());
    gradient->setAlpha(0.35);
    bgView_->addSubview(gradient);
    auto image = std::make_shared<UIImageView>(CGRectMake((W - 72) / 2, H * 0.22 + 48, 72, 72));
    image->setImage(templateImageWithColor(UIImage::imageNamed("s_name.png"), UIColor::whiteColor()));
    image->setContentMode(UIViewContentModeScaleAspectFit);
    bgView_->addSubview(image);
    auto message = CatalogLook::label(CGRectMake(30, H * 0.22 + 150, W - 60, 120),
                                      std::string(removed ? "Your account has been removed."
                                                          : "Your account will be removed within 7 days.") +
                                          "\n\nThank you for driving with us.",
                                      CatalogLook::avenirMedium(18), UIColor::whiteColor(), NSTextAlignment::Center);
    message->setNumberOfLines(0);
    bgView_->addSubview(message);
    auto exit = std::make_shared<UIButton>(CGRectMake(40, H - 120, W - 80, 50));
    exit->setTitle("Exit", UIControlStateNormal);
    exit->setTitleColor(AppConstants::app_theme_color(), UIControlStateNormal);
    exit->titleLabel()->setFont(CatalogLook::avenirHeavy(17));
    exit->setBackgroundColor(UIColor::whiteColor());
    exit->layer()->setCornerRadius(25);
    std::weak_ptr<DeleteAccountView> weak = std::static_pointer_cast<DeleteAccountView>(shared_from_this());
    exit->addTarget(UIControlEventTouchUpInside, [weak](const std::shared_ptr<UIControl>&) {
        if (auto view = weak.lock()) view->exitButtonTapped();
    });
    bgView_->addSubview(exit);
    addSubview(bgView_);
    // These members are weak; the backdrop's list of subviews is what keeps the controls alive.
    imageView_ = image;
    gradientView_ = gradient;
    messageLabel_ = message;
    exitButton_ = exit;
}

void DeleteAccountView::openInAnimation() {
    auto bg = bgView_;
    // The small, transparent start must be set outside the animation, or there would be nothing to
    // grow from.
    bg->setTransform(CGAffineTransformMakeScale(0.4, 0.4));
    bg->setAlpha(0);
    UIView::animateWithDuration(0.2, [bg] {
        bg->setTransform(CGAffineTransformIdentity);
        bg->setAlpha(1);
    });
}

// Mirrors the opening, and removes the view only on completion so that the shrinking stays
// visible.
void DeleteAccountView::closeInAnimation() {
    auto bg = bgView_;
    std::weak_ptr<UIView> weak = shared_from_this();
    UIView::animateWithDuration(
        0.2,
        [bg] {
            bg->setTransform(CGAffineTransformMakeScale(0.4, 0.4));
            bg->setAlpha(0);
        },
        [weak](bool) {
            if (auto view = weak.lock()) view->removeFromSuperview();
        });
}

// Both delays count from the tap, so the delegate hears 1.8 s before closing begins and the view
// is removed about 2.2 s after the tap.
void DeleteAccountView::exitButtonTapped() {
    std::weak_ptr<DeleteAccountView> weak = std::static_pointer_cast<DeleteAccountView>(shared_from_this());
    dispatch_after_main(0.2, [weak] {
        auto view = weak.lock();
        if (auto delegate = view ? view->delegate_.lock() : nullptr) delegate->didExitButtonTapped();
    });
    dispatch_after_main(2.0, [weak] {
        if (auto view = weak.lock()) view->closeInAnimation();
    });
}
