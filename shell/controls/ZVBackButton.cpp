/*
 * Builds a button from an arrow image and a title label placed by fixed offsets, and keeps both
 * attached to itself. The constructor only makes the parts; attachOwnParts adds them later, from
 * the move to a superview, from layout or from the accessors, whichever comes first. The static
 * installer makes such a button, gives it a pop action and sets it on a screen's navigation item.
 */
#include "shell/controls/ZVBackButton.h"

#include "platform/graphics/UIFont.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "shell/controls/TemplateImage.h"
#include "store/AppConstants.h"

namespace {
constexpr CGFloat kImageX = 20;
constexpr CGFloat kTitleGap = 5;
constexpr CGFloat kTitleFontSize = 17;
}  // namespace

ZVBackButton::ZVBackButton(CGRect frame, const std::string& title) : UIButton(frame) {
    setAnswersEscape();
    auto arrow = UIImage::imageNamed("back.png");
    // Without the image the arrow takes no room, and the title starts at 20 + 0 + 5 = 25.
    const CGSize imageSize = arrow ? arrow->size() : CGSizeZero;
    const CGFloat height = frame.size.height;
    backImageView_ = std::make_shared<UIImageView>(
        CGRectMake(kImageX, (height - imageSize.height) / 2, imageSize.width, imageSize.height));
    backImageView_->setImage(arrow);
    // Has to follow setImage, because the first call takes the untinted arrow from the image view.
    setBackImgColor(AppConstants::app_theme_color());

    const CGFloat titleX = kImageX + imageSize.width + kTitleGap;
    backBtnLbl_ = std::make_shared<UILabel>(CGRectMake(titleX, 0, frame.size.width - titleX, height));
    backBtnLbl_->setText(title);
    backBtnLbl_->setFont(UIFont::fontWithName("Avenir-Medium", kTitleFontSize));
    backBtnLbl_->setTextColor(AppConstants::app_theme_color());
}

void ZVBackButton::setBackImgColor(std::shared_ptr<UIColor> color) {
    // The arrow is kept as loaded, so each tint starts from its own shape.
    if (!arrow_) arrow_ = backImageView_->image();
    backImageView_->setTintColor(color);
    backImageView_->setImage(templateImageWithColor(arrow_, color));
}

void ZVBackButton::setLabelColor(std::shared_ptr<UIColor> color) { backBtnLbl_->setTextColor(std::move(color)); }

const std::shared_ptr<UIImageView>& ZVBackButton::backImageView() const {
    // Attaching here lets a caller that asks for a part before the first layout find it already
    // inside an owned button.
    attachOwnParts();
    return backImageView_;
}

const std::shared_ptr<UILabel>& ZVBackButton::backBtnLbl() const {
    attachOwnParts();
    return backBtnLbl_;
}

void ZVBackButton::didMoveToSuperview() {
    UIButton::didMoveToSuperview();
    attachOwnParts();
}

void ZVBackButton::layoutSubviews() {
    UIButton::layoutSubviews();
    attachOwnParts();
}

void ZVBackButton::attachOwnParts() const {
    // Parts made while the button is still being constructed join it once it is owned.
    if (UIResponder::weak_from_this().expired()) return;
    // The const accessors come through here too, yet adding a subview changes the button, hence
    // the cast.
    auto* self = const_cast<ZVBackButton*>(this);
    // The superview check lets this run on every layout pass without adding a part twice.
    if (backImageView_->superview().get() != this) self->addSubview(backImageView_);
    if (backBtnLbl_->superview().get() != this) self->addSubview(backBtnLbl_);
}

void ZVBackButton::installAsBackItem(UIViewController& screen) {
    constexpr CGFloat kBackButtonWidth = 80;
    auto navigation = screen.navigationController();
    // A screen outside a navigation controller has no bar to measure, so the standard bar height
    // is used.
    const CGFloat height = navigation ? navigation->navigationBar()->frame().size.height : UINavigationBar::kHeight;
    auto button = std::make_shared<ZVBackButton>(CGRectMake(0, 0, kBackButtonWidth, height), "Back");
    // The button ends up held by the screen's own navigation item, so a strong capture of the
    // screen would form a cycle and keep both alive.
    std::weak_ptr<UIViewController> weak = screen.weak_from_this();
    button->addTarget(UIControlEventTouchUpInside, [weak](const std::shared_ptr<UIControl>&) {
        auto shown = weak.lock();
        // The navigation controller is looked up at the tap, so a screen that is gone or no longer
        // in a stack makes the tap do nothing.
        if (auto stack = shown ? shown->navigationController() : nullptr) stack->popViewControllerAnimated(true);
    });
    screen.navigationItem()->setLeftBarButtonItem(std::make_shared<UIBarButtonItem>(button));
}
