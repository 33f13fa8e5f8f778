/*
 * Shows a two-page welcome popup after sign-up and keeps a status string for it in the user
 * defaults. showPopup registers the builder under the nib name when needed, then loads it with the
 * popup as owner; the builder creates the pages and stores the scroll view and buttons in the
 * popup. Next scrolls to the second page, and Get Started slides the popup away and removes it.
 * The status methods are independent of the views: this code does not change the status when the
 * popup is shown or closed.
 */
#include "shell/onboarding/WelcomePopupView.h"

#include "platform/foundation/NSUserDefaults.h"
#include "platform/graphics/UIFont.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScrollView.h"
#include "store/AppConstants.h"

namespace {
const char* const kNibName = "WelcomePopupView";
constexpr CGFloat kMargin = 30;
constexpr CGFloat kButtonHeight = 50;

struct Page {
    const char* image;
    const char* title;
    const char* message;
};
// The builder sizes the scroll content from this table and gives the last entry the Get Started
// button. nextBtn_ holds a single button and nextBtnTapped goes to a fixed page, so a third entry
// would need changes in both.
const Page kPages[] = {
    {"welcome_popup_drive", "Welcome to Drivlo",
     "Your account is ready. Drive as usual: Drivlo notices your drives and logs their miles for you."},
    {"welcome_popup_report", "Every mile counts",
     "Classify each trip as business or personal, add its expenses, and send a report for your deduction in a tap."},
};

std::shared_ptr<UILabel> label(CGRect frame, const std::string& text, const std::shared_ptr<UIFont>& font) {
    auto label = std::make_shared<UILabel>(frame);
    label->setText(text);
    label->setFont(font);
    label->setTextColor(UIColor::whiteColor());
    label->setTextAlignment(NSTextAlignment::Center);
    label->setNumberOfLines(0);
    return label;
}

std::shared_ptr<UIButton> pageButton(CGRect frame, const std::string& title) {
    auto button = std::make_shared<UIButton>(frame);
    button->setTitle(title, UIControlStateNormal);
    button->setTitleColor(AppConstants::app_theme_color_dark(), UIControlStateNormal);
    button->setBackgroundColor(UIColor::whiteColor());
    button->titleLabel()->setFont(UIFont::fontWithName("Avenir-Heavy", 18));
    // The corner radius follows the height: 16.5 for a button 50 high.
    button->layer()->setCornerRadius(0.33 * frame.size.height);
    return button;
}

// The interface file: full-view pages on the theme colour, each with its
// artwork, title and message; Next on the first, Get Started on the last.
NibRegistry::Objects build(WelcomePopupView& owner) {
    const CGRect area = owner.bounds();
    const CGFloat width = area.size.width, height = area.size.height;
    auto backdrop = std::make_shared<UIView>(area);
    backdrop->setBackgroundColor(AppConstants::app_theme_color());
    auto scroll = std::make_shared<UIScrollView>(area);
    scroll->setPagingEnabled(true);
    scroll->setShowsHorizontalScrollIndicator(false);
    // One view width for each page: two pages at a width of 375 make 750.
    scroll->setContentSize(CGSizeMake(width * std::size(kPages), height));
    backdrop->addSubview(scroll);

    // The popup holds its buttons through the view tree and the buttons hold their handlers, so a
    // strong pointer here would form a cycle and the popup would never be freed. shared_from_this
    // also means the popup must already be owned by a shared_ptr.
    std::weak_ptr<WelcomePopupView> weak = std::static_pointer_cast<WelcomePopupView>(owner.shared_from_this());
    for (std::size_t i = 0; i < std::size(kPages); ++i) {
        // Pages lie side by side, each placed from its own left edge. At a width of 375 the
        // artwork starts at 127.5 on the first page and at 502.5 on the second.
        const CGFloat left = width * i;
        auto art = std::make_shared<UIImageView>(CGRectMake(left + (width - 120) / 2, height * 0.2, 120, 120));
        art->setImage(UIImage::imageNamed(kPages[i].image));
        art->setContentMode(UIViewContentModeScaleAspectFit);
        scroll->addSubview(art);
        scroll->addSubview(label(CGRectMake(left + kMargin, height * 0.2 + 150, width - 2 * kMargin, 40),
                                 kPages[i].title, UIFont::fontWithName("Avenir-Heavy", 26)));
        scroll->addSubview(label(CGRectMake(left + kMargin, height * 0.2 + 200, width - 2 * kMargin, 110),
                                 kPages[i].message, UIFont::fontWithName("Avenir-Book", 18)));
        // Decides three things together: the button's title, the method it calls and the owner's
        // field that receives it.
        const bool last = i + 1 == std::size(kPages);
        auto button = pageButton(CGRectMake(left + kMargin, height - 110, width - 2 * kMargin, kButtonHeight),
                                 last ? "Get Started" : "Next");
        button->addTarget(UIControlEventTouchUpInside, [weak, last](const std::shared_ptr<UIControl>&) {
            auto view = weak.lock();
            if (!view) return;
            if (last)
                view->getStartedBtnTapped();
            else
                view->nextBtnTapped();
        });
        scroll->addSubview(button);
        (last ? owner.getStartedBtn_ : owner.nextBtn_) = button;
    }
    // The popup refers to the scroll view only weakly; the backdrop returned below is what keeps
    // it alive.
    owner.scrollView_ = scroll;
    return {backdrop};
}
}  // namespace

std::shared_ptr<WelcomePopupView> WelcomePopupView::create(CGRect frame) {
    // Creation through make_shared matters because the builder and getStartedBtnTapped both call
    // shared_from_this.
    return std::make_shared<WelcomePopupView>(Token{}, frame);
}

void WelcomePopupView::showPopup(bool show) {
    // Hiding takes the popup itself out of its parent. Showing only fills the popup with its
    // pages, so the caller must add the popup to a view.
    if (!show) return removeFromSuperview();
    // The test keeps the builder from being registered again each time a popup is shown.
    if (!NibRegistry::hasNib(kNibName)) NibRegistry::registerNib<WelcomePopupView>(kNibName, build);
    // Loading runs the builder with this popup as owner, which sets scrollView_ and the buttons;
    // the backdrop is the only object it returns.
    bgView_ = NibRegistry::loadNibNamed(kNibName, this).back();
    bgView_->setFrame(bounds());
    addSubview(bgView_);
}

void WelcomePopupView::nextBtnTapped() {
    auto scroll = scrollView_.lock();
    // An offset of one width is the start of the second page, the only one that Next has to reach.
    scroll->setContentOffset(CGPointMake(scroll->frame().size.width, 0), true);
}

void WelcomePopupView::getStartedBtnTapped() {
    std::weak_ptr<UIView> weak = shared_from_this();
    // Moving down by its own height takes the popup out of its place completely. The transform
    // leaves the layout inside untouched, and the popup is removed only when the animation has
    // ended.
    const CGFloat drop = frame().size.height;
    UIView::animateWithDuration(
        0.5, 0, 0.8, 0.5, UIViewAnimationOptionCurveEaseInOut,
        [weak, drop] {
            if (auto view = weak.lock()) view->setTransform(CGAffineTransformMakeTranslation(0, drop));
        },
        [weak](bool) {
            if (auto view = weak.lock()) view->removeFromSuperview();
        });
}

std::string WelcomePopupView::getWelcomePopupViewStatus() const {
    auto& defaults = NSUserDefaults::standardUserDefaults();
    auto status = defaults.stringForKey(kStatusKey);
    // A missing status and an empty one both count as "No". The default is also stored, so this
    // getter writes to the user defaults on first use.
    if (!status || status->empty()) {
        defaults.setString(kStatusKey, "No");
        defaults.synchronize();
        return "No";
    }
    return *status;
}

void WelcomePopupView::setWelcomePopupView(const std::string& status) {
    auto& defaults = NSUserDefaults::standardUserDefaults();
    // The string is stored as given, with no check; an empty one reads back as "No" through
    // getWelcomePopupViewStatus.
    defaults.setString(kStatusKey, status);
    defaults.synchronize();
}
