/*
 * Runs onboarding from the first page to the start of the main interface. viewDidLoad registers
 * the exit logging, builds the controls without frames and asks for the pages; pagesArrived then
 * places the controls and shows the first page. Continue and the back arrow move currentPage_, the
 * shared position that the progress bar, the exit logging and the page data source also use.
 * Continue on the last page presents the login screen, whose success comes back through
 * didDismissViewController. Closures that can outlive the controller hold it weakly.
 */
#include "shell/onboarding/OnboardingViewController.h"

#include <algorithm>

#include "account/services/ZVFIRConfigCallbacks.h"
#include "platform/cloud/FIRAnalytics.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/StringFormat.h"
#include "platform/foundation/SystemLog.h"
#include "platform/graphics/UIFont.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/SKStoreReviewController.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UIProgressView.h"
#include "platform/ui/UIScrollView.h"
#include "shell/controls/TemplateImage.h"
#include "shell/onboarding/OnboardingController.h"
#include "shell/onboarding/OnboardingPages.h"
#include "shell/onboarding/WelcomeViewController.h"
#include "shell/popups/UIButtonAnimate.h"
#include "store/AppConstants.h"

namespace {
// Progress for each page index: the four pages give 0, 0.25, 0.5 and 0.75, so the bar is not yet
// full when the login screen follows. A longer page list needs a smaller step, since index 5 would
// already give 1.25.
constexpr double kPageProgress = 0.25;
constexpr double kControlsFade = 0.25;

std::shared_ptr<UIColor> rgb(double r, double g, double b) { return UIColor::colorWithRed(r / 255, g / 255, b / 255, 1); }

// The event logged when Continue reaches a page, by the page's class.
const char* pageEvent(const UIViewController& page) {
    // The welcome event is the fallback for every class not tested here, so a new page class needs
    // a line of its own or it is logged as the welcome page.
    if (dynamic_cast<const ObReviewViewController*>(&page)) return "Onboarding_Review_Page_View";
    if (dynamic_cast<const ObTaxDeductionViewController*>(&page)) return "Onboarding_Trip_Deduction_Page_View";
    if (dynamic_cast<const ObAutoTrackViewController*>(&page)) return "Onboarding_Automatic_Mileage_Page_View";
    return "Onboarding_Welcome_Page_View";
}

// Walks the whole view tree, because the scroll view that UIPageViewController uses for turning
// pages is an inner view with no accessor. With it disabled, pages turn by the buttons and not by
// swiping.
void disableScrolling(const std::shared_ptr<UIView>& view) {
    if (auto scroll = std::dynamic_pointer_cast<UIScrollView>(view)) scroll->setScrollEnabled(false);
    for (const auto& child : view->subviews()) disableScrolling(child);
}
}  // namespace

OnboardingViewController::OnboardingViewController()
    : UIPageViewController(UIPageViewControllerTransitionStyleScroll, UIPageViewControllerNavigationOrientationHorizontal) {}

void OnboardingViewController::viewDidLoad() {
    UIPageViewController::viewDidLoad();
    // Held by onboarding: once it is gone nothing more is logged for it.
    std::weak_ptr<UIViewController> weak = weak_from_this();
    auto& center = NSNotificationCenter::defaultCenter();
    // The notification centre and the handler both get a weak pointer, so neither keeps onboarding
    // alive. The system log line needs no controller and is written before the pointer is tried.
    center.addObserver(weak, UIApplicationWillTerminateNotification, [weak](const NSNotification&) {
        SystemLog::write("Terminate");
        if (auto self = std::static_pointer_cast<OnboardingViewController>(weak.lock())) self->logFunnelExit("terminated");
    });
    center.addObserver(weak, UIApplicationDidEnterBackgroundNotification, [weak](const NSNotification&) {
        SystemLog::write("Enter Background");
        if (auto self = std::static_pointer_cast<OnboardingViewController>(weak.lock())) self->logFunnelExit("minimize");
    });
    // Logged here because nextButtonPressed logs only the pages that Continue reaches, and the
    // first page is never one of them.
    FIRAnalytics::logEventWithName("Onboarding_Welcome_Page_View");

    view()->setBackgroundColor(rgb(220, 244, 247));
    setDataSource(std::static_pointer_cast<OnboardingViewController>(shared_from_this()));
    // Done before any page is in the tree. Run later, the walk could also reach the scroll view of
    // ObReviewViewController and stop its reviews from moving.
    disableScrolling(view());
    currentPage_ = 0;

    const CGRect area = view()->bounds();
    // The height of 830 lasts only until pagesArrived sets the final frame; the image stays
    // invisible at alpha 0 until the animation there.
    bgImageView_ = std::make_shared<UIImageView>(CGRectMake(0, 0, area.size.width, 830));
    bgImageView_->setImage(UIImage::imageNamed("onboarding_bg.png"));
    bgImageView_->setContentMode(UIViewContentModeScaleAspectFill);
    bgImageView_->setBackgroundColor(rgb(235, 253, 255));
    bgImageView_->setAlpha(0);
    view()->insertSubview(bgImageView_, 0);

    // The temporary OnboardingController may end with this statement, since its callbacks hold the
    // shared completion and not the object.
    OnboardingController().setupOnboarding([weak](OnboardingPages pages, std::string) {
        SystemLog::write(stringWithFormat("Onboarding Page Count %ld", static_cast<long>(pages.size())));
        // Views may be touched only on the main thread. Queuing the work also lets viewDidLoad
        // finish first, so the buttons and progress bar that pagesArrived places exist even when
        // the configuration answers at once.
        dispatch_async_main([weak, pages = std::move(pages)] {
            if (auto self = std::static_pointer_cast<OnboardingViewController>(weak.lock())) self->pagesArrived(pages);
        });
    });

    const auto blue = rgb(0, 163, 216);
    // The controls start with empty frames and get their places in pagesArrived. The back arrow
    // starts hidden because there is no page before the first.
    backButton_ = std::make_shared<UIButton>(CGRectZero);
    backButton_->setImage(templateImageWithColor(UIImage::imageNamed("s_back_arrow.png"), blue), UIControlStateNormal);
    backButton_->setHidden(true);
    backButton_->setAnswersEscape();
    backButton_->addTarget(UIControlEventTouchUpInside, [weak](const std::shared_ptr<UIControl>&) {
        if (auto self = std::static_pointer_cast<OnboardingViewController>(weak.lock())) self->previousButtonPressed();
    });
    view()->addSubview(backButton_);
    progressView_ = std::make_shared<UIProgressView>(CGRectZero);
    progressView_->setTrackTintColor(UIColor::colorWithWhite(229.0 / 255, 1));
    progressView_->setProgressTintColor(blue);
    view()->addSubview(progressView_);
    nextButton_ = std::make_shared<UIButton>(CGRectZero);
    nextButton_->setTitle("Continue", UIControlStateNormal);
    nextButton_->titleLabel()->setFont(UIFont::fontWithName("Avenir-Heavy", 20));
    nextButton_->setBackgroundColor(rgb(255, 204, 1));
    nextButton_->setTitleColor(UIColor::colorWithWhite(77.0 / 255, 1), UIControlStateNormal);
    nextButton_->layer()->setShadowColor(UIColor::blackColor());
    nextButton_->layer()->setShadowRadius(4);
    nextButton_->layer()->setShadowOffset(CGSizeMake(2, 4));
    nextButton_->layer()->setShadowOpacity(0.15);
    nextButton_->addTarget(UIControlEventTouchUpInside, [weak](const std::shared_ptr<UIControl>&) {
        if (auto self = std::static_pointer_cast<OnboardingViewController>(weak.lock())) self->nextButtonPressed();
    });
    view()->addSubview(nextButton_);
}

void OnboardingViewController::pagesArrived(std::vector<std::shared_ptr<UIViewController>> pages) {
    const CGRect area = view()->bounds();
    const double top = AppConstants::statusBarHeight();
    backButton_->setFrame(CGRectMake(0, top, 60, 50));
    const double barLeft = CGRectGetMaxX(backButton_->frame());
    // The bar fills the space right of the back arrow with 30 points left at the edge: at a width
    // of 375 it starts at 60 and is 285 wide.
    progressView_->setFrame(CGRectMake(barLeft, top + 23.5, area.size.width - barLeft - 30, 7));
    progressView_->setProgress(0);

    const CGRect home = CGRectMake((area.size.width - 300) / 2, area.size.height - 130, 300, 55);
    nextButton_->setFrame(home);
    // Half the height gives fully round ends: 27.5 for a height of 55.
    nextButton_->layer()->setCornerRadius(home.size.height / 2);
    bgImageView_->setFrame(CGRectMake(0, 0, area.size.width, area.size.height - 75));
    // Starts the button one full view height below its place, out of sight, so the animation can
    // slide it up. In a view 812 high it moves from y = 1494 to y = 682.
    nextButton_->setFrame(CGRectOffset(home, 0, area.size.height));
    // The animation closures hold the two views themselves, not the controller, so they stay valid
    // if onboarding closes meanwhile.
    auto button = nextButton_;
    auto background = bgImageView_;
    UIView::animateWithDuration(0.5, 0, 1, 1, UIViewAnimationOptionCurveLinear, [button, background, home] {
        button->setFrame(home);
        background->setAlpha(1);
    }, [button](bool) { UIButtonAnimate::pulsate(*button); });

    controllers_ = std::move(pages);
    // An empty page list fails this test: no page is set, and the background and controls appear
    // alone.
    if (currentPage_ >= 0 && currentPage_ < static_cast<long>(controllers_.size()))
        setViewControllers({controllers_[static_cast<std::size_t>(currentPage_)]},
                           UIPageViewControllerNavigationDirectionForward, true, nullptr);
    // Pages come in front of the background; the controls stay on top.
    view()->bringSubviewToFront(backButton_);
    // setViewControllers may place page views above these siblings, where they would cover the
    // controls and take their touches.
    view()->bringSubviewToFront(progressView_);
    view()->bringSubviewToFront(nextButton_);
}

void OnboardingViewController::nextButtonPressed() {
    UIButtonAnimate::pulsate(*nextButton_);
    // The index below needs at least one page; before the pages arrive, or with an empty list, a
    // press only animates the button.
    if (controllers_.empty()) return;
    const auto& shown = controllers_[static_cast<std::size_t>(currentPage_)];
    // While the welcome page answers true here, the press ends: the position stays, nothing is
    // logged and no page turns.
    if (auto welcome = std::dynamic_pointer_cast<WelcomeViewController>(shown); welcome && welcome->canShowAlert())
        return;
    const bool last = currentPage_ == static_cast<long>(controllers_.size()) - 1;
    // An empty showRatingsReview value turns the rating request off. The system decides whether a
    // prompt really appears, so the two events record the request and not a rating. The login
    // screen follows either way.
    if (last && !FirebaseConstants::instance().showRatingsReview().empty()) {
        SKStoreReviewController::requestReview();
        FIRAnalytics::logEventWithName("Onboarding_AppStore_Review");
        FIRAnalytics::logEventWithName("Onboarding_AppStore_Review_Before");
    }
    if (!last) {
        // The position moves first, so the event, the page and the controls all refer to the page
        // being reached.
        ++currentPage_;
        const auto& next = controllers_[static_cast<std::size_t>(currentPage_)];
        FIRAnalytics::logEventWithName(pageEvent(*next));
        setViewControllers({next}, UIPageViewControllerNavigationDirectionForward, true, nullptr);
        updateControls();
        return;
    }
    SystemLog::write("Login Controller!");
    loadLoginViewController();
}

void OnboardingViewController::previousButtonPressed() {
    if (currentPage_ >= 0 && currentPage_ < static_cast<long>(controllers_.size())) {
        // On the first page there is nowhere to go back to. Going back logs no page event, but a
        // later Continue logs the same page again.
        if (currentPage_ == 0) return;
        --currentPage_;
        setViewControllers({controllers_[static_cast<std::size_t>(currentPage_)]},
                           UIPageViewControllerNavigationDirectionReverse, true, nullptr);
    }
    updateControls();
}

void OnboardingViewController::updateControls() {
    // On the third page, index 2, the bar moves to 0.5 and the back arrow is visible; back on
    // index 0 the bar is empty and the arrow hidden.
    progressView_->setProgress(static_cast<float>(currentPage_ * kPageProgress), true);
    backButton_->setHidden(currentPage_ == 0);
}

void OnboardingViewController::loadLoginViewController() {
    // Without a maker, or when it returns null, onboarding stays on its last page.
    if (!loginScreenMaker_) return;
    auto self = std::static_pointer_cast<OnboardingViewController>(shared_from_this());
    // The maker takes the delegate as a weak pointer, so the login screen does not own the
    // onboarding that presents it.
    auto login = loginScreenMaker_(self, auth_, authorize_);
    if (!login) return;
    login->setModalPresentationStyle(UIModalPresentationFullScreen);
    std::weak_ptr<UIViewController> weak = self;
    // The closure owns the login screen until it is presented, but only watches onboarding: if
    // that has gone by then, nothing is presented.
    dispatch_async_main([weak, login] {
        if (auto shown = weak.lock()) shown->presentViewController(login, true, nullptr);
    });
}

void OnboardingViewController::didDismissViewController() {
    // The login screen lies over onboarding; it closes first, without animation.
    if (presentedViewController()) dismissViewControllerAnimated(false, nullptr);
    // Nothing of onboarding is logged once it has closed.
    NSNotificationCenter::defaultCenter().removeObserver(static_cast<UIViewController*>(this));
    std::weak_ptr<UIViewController> weak = weak_from_this();
    // Left to a later turn of the main queue, so the login screen's dismissal is requested before
    // onboarding itself is dismissed.
    dispatch_async_main([weak] {
        auto self = std::static_pointer_cast<OnboardingViewController>(weak.lock());
        if (!self) return;
        // The main interface starts right after the dismissal is requested, without waiting for
        // its animation, and also when there is no presenter. An unset startApp_ is skipped.
        auto startApp = self->startApp_;
        if (auto presenter = self->presentingViewController())
            presenter->dismissViewControllerAnimated(true, nullptr);
        if (startApp) startApp();
    });
}

void OnboardingViewController::showControllers() { fadeControls(1); }

void OnboardingViewController::hideControllers() { fadeControls(0); }

void OnboardingViewController::fadeControls(double alpha) {
    // The three controls are created in viewDidLoad, so this must not run earlier. Alpha is
    // separate from the hidden flag: fading in on the first page does not bring back the hidden
    // back arrow.
    std::vector<std::shared_ptr<UIView>> controls{backButton_, progressView_, nextButton_};
    UIView::animateWithDuration(kControlsFade, [controls, alpha] {
        for (const auto& view : controls) view->setAlpha(alpha);
    });
}

std::shared_ptr<UIViewController> OnboardingViewController::viewControllerBeforeViewController(
    const std::shared_ptr<UIPageViewController>&, const std::shared_ptr<UIViewController>& viewController) {
    auto it = std::find(controllers_.begin(), controllers_.end(), viewController);
    // Null tells the page controller that there is no page on that side; it is the answer for the
    // first page and for a controller not in the list.
    if (it == controllers_.end() || it == controllers_.begin()) return nullptr;
    currentPage_ = static_cast<long>(it - controllers_.begin()) - 1;
    return *(it - 1);
}

std::shared_ptr<UIViewController> OnboardingViewController::viewControllerAfterViewController(
    const std::shared_ptr<UIPageViewController>&, const std::shared_ptr<UIViewController>& viewController) {
    auto it = std::find(controllers_.begin(), controllers_.end(), viewController);
    // The same rule at the other end: the last page has no successor.
    if (it == controllers_.end() || it + 1 == controllers_.end()) return nullptr;
    currentPage_ = static_cast<long>(it - controllers_.begin()) + 1;
    return *(it + 1);
}

void OnboardingViewController::logFunnelExit(const char* exitType) const {
    // The page number counts from zero, so leaving on the third page logs
    // "Onboarding_Funnel_Page_2".
    FIRAnalytics::logEventWithName(stringWithFormat("Onboarding_Funnel_Page_%ld", currentPage_), {{"exit_type", exitType}});
}
