/*
 * Runs a paged welcome screen from its category question to the start of the application. The
 * scroll callback turns the offset into a page number, stores it in the page control and swaps the
 * visible buttons; Continue and Back read the page from there to choose the next offset. The
 * sign-in and sign-up popups share one authentication object, whose answers return here as
 * delegate calls that close popups, stop loaders or present a warning. A successful sign-in or the
 * start button opens the location step, then the notification step, which starts the application
 * once and dismisses the screen.
 */
#include "account/screens/SignInViewController.h"

#include <cmath>

#include "account/screens/GoogleSignInFlow.h"
#include "account/screens/SignInChoosers.h"
#include "account/screens/SignInViewNib.h"
#include "account/services/SignInMessages.h"
#include "platform/cloud/FIRAnalytics.h"
#include "platform/cloud/FIRAuth.h"
#include "platform/foundation/Dispatch.h"
#include "platform/graphics/UIFont.h"
#include "platform/notify/UNUserNotificationCenter.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIPageControl.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UIWindow.h"
#include "shell/controls/TemplateImage.h"
#include "shell/loaders/ZVLoaderView.h"
#include "shell/onboarding/OnboardingAlertView.h"
#include "shell/onboarding/WelcomePopupView.h"
#include "shell/popups/UIButtonAnimate.h"

namespace {
std::shared_ptr<UIColor> rgb(int r, int g, int b) { return UIColor::colorWithRed(r / 255.0, g / 255.0, b / 255.0, 1); }

// One answer to the category question. The position in kChoices is the button's tag, so its order
// has to match kCategories and the outlet list in the layout; a swap would highlight and log a
// different answer from the one tapped.
struct CategoryChoice {
    // A pointer to a member, because the table is static while the label belongs to one screen and
    // exists only after its layout is built.
    std::weak_ptr<UILabel> SignInViewController::*label;
    // Copied to categoryName_ when the answer is tapped and logged when Continue leaves page 0.
    const char* event;
    bool rightColumn;
};
// By the category button's tag.
const CategoryChoice kChoices[] = {
    {&SignInViewController::rsdLabel_, "welcome_rideshare", false},
    {&SignInViewController::smbLabel_, "welcome_small_business", false},
    {&SignInViewController::gigWorkerLabel_, "welcome_gig_worker", false},
    {&SignInViewController::medLabel_, "welcome_medical", true},
    {&SignInViewController::orgLabel_, "welcome_organization", true},
    {&SignInViewController::charityLabel_, "welcome_charity", true},
};

// The radius follows the height at the moment of the call: a button 50 high gets 16.5. A later
// change of height would need this call again.
void styleMainButton(UIButton& button) {
    button.layer()->setCornerRadius(0.33 * button.frame().size.height);
    button.setBackgroundColor(UIColor::colorWithWhite(0, 0.2));
    button.setTitleColor(rgb(254, 254, 254), UIControlStateNormal);
    button.layer()->setBorderColor(rgb(255, 231, 56));
    button.layer()->setBorderWidth(0.66);
}

// Outlets are weak, so one that is unset or whose view is gone is skipped. Buttons can be passed
// too, since a weak pointer to UIButton converts to one to UIView.
void setHidden(const std::weak_ptr<UIView>& view, bool hidden) {
    if (auto v = view.lock()) v->setHidden(hidden);
}
}  // namespace

// Works only while a shared_ptr owns the screen, so it can't be used in a constructor. The delayed
// blocks below keep a weak copy of the result, so that waiting work doesn't keep a dismissed
// screen alive.
std::shared_ptr<SignInViewController> SignInViewController::self() {
    return std::static_pointer_cast<SignInViewController>(shared_from_this());
}

// The layout has to be registered before it can be loaded by name. Building it also fills the
// outlets that viewDidLoad locks, and the first object returned is the root view.
void SignInViewController::loadView() {
    registerSignInViewNib();
    setView(NibRegistry::loadNibNamed("SignInViewController", this).front());
}

void SignInViewController::viewDidLoad() {
    UIViewController::viewDidLoad();
    FIRAnalytics::logEventWithName("welcome");
    auto me = self();
    if (auth_) auth_->setAuthDelegate_(me);
    // May be null: didSignUpWithSuccess then goes on without a verification mail.
    if (authorize_) authorize_->setAuthrizeDelegate_(me);
    categoryName_ = "wel_none";
    canShowNextAlert_ = true;
    scrollView_.lock()->setDelegate(me);
    appleSignIn_ = std::make_shared<AppleSignInController>();
    appleSignIn_->setAppleSignInDelegate_(me);
    // The screen owns appleSignIn_, which holds this callback; a strong pointer in it would close
    // a cycle and neither would be freed.
    std::weak_ptr<SignInViewController> weak = me;
    appleSignIn_->setOnError([weak] {
        if (auto screen = weak.lock()) screen->stopChooserLoaders();
    });
    styleControls();
    loaderView_ = ZVLoaderView::create(CGRectMake(0, 0, 90, 90));
    loaderView_->setCenter(view()->center());
    view()->addSubview(loaderView_);
    loaderView_->stopLoader();
    // Sets the buttons for page 0 before any scrolling: Continue and the sign-in line.
    // scrollViewDidScroll has no branch for page 0 and relies on this state, which page 1 sets as
    // well.
    hideSignup();
    showSignIn();
}

void SignInViewController::styleControls() {
    auto back = backBtn_.lock();
    back->setHidden(true);
    // The layout must already have given the button its image, which is read back, coloured white
    // and put in its place.
    back->setImage(templateImageWithColor(back->imageForState(UIControlStateNormal), UIColor::whiteColor()),
                   UIControlStateNormal);
    styleMainButton(*signUpBtn_.lock());
    styleMainButton(*continueButton_.lock());
    auto selection = selectionView_.lock();
    selection->layer()->setCornerRadius(0.33 * selection->frame().size.height);
    selection->layer()->setShadowColor(UIColor::blackColor());
    selection->layer()->setShadowOffset(CGSizeMake(0, 2.5));
    selection->layer()->setShadowRadius(5);
    selection->layer()->setShadowOpacity(0.2f);
    // Stays hidden until an answer is tapped; selectCategoryButtonTapped then shows and places it.
    selection->setHidden(true);
    // Only someone already signed in may start without the account page's buttons.
    setHidden(startAppBtn_, FIRAuth::auth().currentUser() == nullptr);
}

// ---- visibility

void SignInViewController::showSignup() {
    // Sign Up and Continue occupy the same frame, so showing one always goes with hiding the
    // other.
    setHidden(signUpBtn_, false);
    setHidden(continueButton_, true);
}

void SignInViewController::hideSignup() {
    setHidden(signUpBtn_, true);
    setHidden(continueButton_, false);
}

void SignInViewController::showSignIn() { setHidden(signInLabelView_, false); }
void SignInViewController::hideSignIn() { setHidden(signInLabelView_, true); }

// ---- paging

long SignInViewController::currentPage() const { return pageCtrl_.lock()->currentPage(); }

// Puts every label back to the light font first, so that only the latest answer is heavy, then
// moves the one highlight to it. Nothing is logged here, so the user can change the answer freely
// before Continue.
void SignInViewController::selectCategoryButtonTapped(const std::shared_ptr<UIControl>& sender) {
    auto selection = selectionView_.lock();
    selection->setHidden(false);
    for (const auto& choice : kChoices) (this->*choice.label).lock()->setFont(UIFont::fontWithName("Avenir-Book", 17));
    const long tag = sender ? sender->tag() : -1;
    // Keeps the index inside kChoices. A missing sender counts as -1 and also ends here, with
    // categoryName_ unchanged.
    if (tag < 0 || tag >= static_cast<long>(std::size(kChoices))) return;
    const auto& choice = kChoices[tag];
    auto label = (this->*choice.label).lock();
    auto question = questionLabel_.lock();
    const CGFloat width = scrollView_.lock()->frame().size.width;
    // The same x as the label has in the layout: on a screen 375 wide the right column starts at
    // 200 and ends at 360, 15 from the edge.
    const CGFloat x = choice.rightColumn ? width - 175 : 15;
    const CGFloat questionBottom = question->frame().origin.y + question->frame().size.height;
    // The label's y is relative to its grid, which starts 20 below the question, while the
    // highlight lies in the content view. With the question ending at 341, a label in the second
    // row (y 50) puts the highlight at 341 + 20 + 50 = 411.
    selection->setFrame(CGRectMake(x, questionBottom + 20 + label->frame().origin.y, 160, 30));
    label->setFont(UIFont::fontWithName("Avenir-Heavy", 17));
    categoryName_ = choice.event;
}

void SignInViewController::continueButtonTapped(const std::shared_ptr<UIControl>& sender) {
    if (auto button = std::dynamic_pointer_cast<UIButton>(sender)) UIButtonAnimate::pulsate(*button);
    // The first tap without an answer shows a reminder and doesn't page. The flag is cleared for
    // good, so the next tap goes on even if the question is still unanswered, and page 0 then logs
    // "wel_none".
    if (categoryName_ == "wel_none" && canShowNextAlert_) {
        canShowNextAlert_ = false;
        FIRAnalytics::logEventWithName("welcome_none_alert");
        auto window = view()->window();
        if (window) window->addSubview(OnboardingAlertView::create(window->bounds()));
        return;
    }
    long page = currentPage();
    if (page == 0) FIRAnalytics::logEventWithName(categoryName_);
    if (page > kLastPage) page = kLastPage;
    auto scroll = scrollView_.lock();
    // Never past the account page, where Continue gives way to Sign Up.
    const long target = std::min(page + 1, kLastPage);
    // From page 2 at width 375 this scrolls to 3 * 375 = 1125; from page 6 the target stays 6. The
    // page control changes only when the scroll passes halfway, so a second tap before that asks
    // for the same page again.
    scroll->setContentOffset(CGPointMake(target * scroll->frame().size.width, 0), true);
}

void SignInViewController::backButtonTapped(const std::shared_ptr<UIControl>&) {
    long page = currentPage();
    if (page < 0) page = 0;
    auto scroll = scrollView_.lock();
    // Page 3 goes to 2, and page 0 stays where it is.
    const long target = std::max(page - 1, 0L);
    scroll->setContentOffset(CGPointMake(target * scroll->frame().size.width, 0), true);
}

void SignInViewController::scrollViewDidScroll(const std::shared_ptr<UIScrollView>& scrollView) {
    const CGFloat width = scrollView->frame().size.width;
    // A view without a width has no pages, and the division below needs a positive one.
    if (width <= 0) return;
    // Rounds to the nearest page, changing at the halfway point. At width 375, offset 187 gives
    // floor(-0.001) + 1 = 0 and offset 188 gives floor(0.001) + 1 = 1.
    const long page = static_cast<long>(std::floor((scrollView->contentOffset().x - width / 2) / width)) + 1;
    setHidden(backBtn_, page == 0);
    if (page == 1) {
        hideSignup();
        showSignIn();
    } else if (page >= 2 && page <= 4) {
        hideSignup();
        hideSignIn();
    } else if (page >= kLastPage) {
        showSignup();
        showSignIn();
    }
    // currentPage reads this value back, so Continue and Back depend on it being updated on each
    // scroll.
    if (auto dots = pageCtrl_.lock()) dots->setCurrentPage(page);
}

// ---- the choosers

void SignInViewController::signupFormBtnTapped(const std::shared_ptr<UIControl>&) {
    // Held in a member because the service answers later, and the result handlers then close this
    // popup or stop its loader.
    signUpView_ = SignUpView::create(view()->bounds(), auth_);
    signUpView_->setParentViewCtrl(self());
    view()->addSubview(signUpView_);
}

void SignInViewController::signInFormBtnTapped(const std::shared_ptr<UIControl>& sender) {
    if (auto button = std::dynamic_pointer_cast<UIButton>(sender)) UIButtonAnimate::pulsate(*button);
    std::weak_ptr<SignInViewController> weak = self();
    // The popup opens half a second after the tap, so the pulse can be seen first. The screen may
    // be gone by then, hence the weak pointer.
    dispatch_after_main(0.5, [weak] {
        auto screen = weak.lock();
        if (!screen) return;
        screen->signInView_ = SignInView::create(screen->view()->bounds(), screen->auth_);
        screen->view()->addSubview(screen->signInView_);
    });
}

void SignInViewController::didSignInWithGoogleTapped() {
    startGoogleSignInFlow(shared_from_this(), auth_);
    loaderView_->stopLoader();
}

void SignInViewController::didSignInWithAppleTapped() { appleSignIn_->startSignInWithAppleFlow(); }

void SignInViewController::didSignInAppleWithUser(const std::shared_ptr<ASAuthorization>& authorization,
                                                  const std::string& rawNonce) {
    auth_->signInWithApple(authorization, rawNonce);
}

// A provider sheet that failed before reaching the service leaves no chooser turning.
void SignInViewController::stopChooserLoaders() {
    if (signInView_) signInView_->stopLoader();
    if (signUpView_) signUpView_->stopLoader();
}

// ---- results

void SignInViewController::presentWarning(const std::string& message, std::function<void()> done) {
    // done runs when OK is tapped, not when the alert appears, and may be empty.
    auto alert = UIAlertController::alertControllerWithTitle("Warning", message, UIAlertControllerStyleAlert);
    alert->addAction(UIAlertAction::actionWithTitle("OK", UIAlertActionStyleCancel,
                                                    [done = std::move(done)](const std::shared_ptr<UIAlertAction>&) {
                                                        if (done) done();
                                                    }));
    presentViewController(alert, true, nullptr);
}

// Prepares the popup for later: didNotificationAlertTapped puts it over the root view and reads
// "Yes" as still to be shown. Without a root controller this screen's own view gives the size.
void SignInViewController::showWelcomePopup() {
    auto root = rootViewCtrl_.lock();
    auto host = root ? root->view() : view();
    welcomePopupView_ = WelcomePopupView::create(host->bounds());
    welcomePopupView_->setWelcomePopupView("Yes");
}

void SignInViewController::didSignUpWithSuccess() {
    loaderView_->startLoader();
    showWelcomePopup();
    std::weak_ptr<SignInViewController> weak = self();
    // Closes the sign-up popup once the mail request has answered. The result is ignored, so a
    // failed mail doesn't hold the user up; without authorize_ the closure is called directly.
    auto closeChooser = [weak](bool, std::shared_ptr<NSError>) {
        auto screen = weak.lock();
        if (!screen) return;
        if (screen->signUpView_) screen->signUpView_->closeView();
        screen->loaderView_->stopLoader();
    };
    if (authorize_)
        authorize_->sendEmailVerificationWithCompletion(closeChooser);
    else
        closeChooser(false, nullptr);
}

void SignInViewController::didSignUpWithError(long code) {
    if (signUpView_) signUpView_->closeView();
    loaderView_->stopLoader();
    presentWarning(SignInMessages::signUpMessage(code));
}

void SignInViewController::didSignInWithSuccess() {
    loaderView_->stopLoader();
    if (signInView_) signInView_->closeView();
    auth_->reloadUser();
    auth_->saveUserSignInStatus();
    loadLocationAlertView();
}

void SignInViewController::didSignInWithError(long code) {
    // These codes close the popup. After another error it stays open for a new attempt, and its
    // loader stops when the user taps OK.
    if ((code == kSignInCodeNotEnabled || code == kSignInCodeDisabled || code == kSignInCodeNetwork) && signInView_)
        signInView_->closeView();
    // The sign-in that follows a sign-up may fail too: the screen's own loader stops as well.
    loaderView_->stopLoader();
    std::weak_ptr<SignInViewController> weak = self();
    presentWarning(SignInMessages::signInMessage(code), [weak] {
        auto screen = weak.lock();
        if (screen && screen->signInView_) screen->signInView_->stopLoader();
    });
}

void SignInViewController::didSendPasswordResetSuccess() {
    if (signInView_) signInView_->closeView();
}

void SignInViewController::didSendPasswordResetError(long code) {
    // Only a network error closes the popup; otherwise it stays open behind the warning.
    if (code == kSignInCodeNetwork && signInView_) signInView_->closeView();
    presentWarning(SignInMessages::passwordResetMessage(code));
}

// ---- permissions and start

void SignInViewController::didStartAppButtonTapped() { loadLocationAlertView(); }

// Reached from the start button and from a successful sign-in. The delegate is set before the
// popup opens, and its answer arrives in didLocationAlertTapped.
void SignInViewController::loadLocationAlertView() {
    auto alert = LocationAlertView::create(view()->bounds());
    alert->setDelegate_(self());
    alert->setParentViewCtrl(self());
    view()->addSubview(alert);
    alert->openInAnimation();
}

void SignInViewController::didLocationAlertTapped() {
    std::weak_ptr<SignInViewController> weak = self();
    // Queued, so that the location popup's callback returns before the next step begins. If
    // notifications are already authorized, their popup is skipped and the application starts.
    dispatch_async_main([weak] {
        auto screen = weak.lock();
        if (!screen) return;
        if (UNUserNotificationCenter::currentNotificationCenter().authorizationStatus() ==
            UNAuthorizationStatus::authorized)
            screen->didNotificationAlertTapped();
        else
            screen->loadNotificationAlertView();
    });
}

void SignInViewController::loadNotificationAlertView() {
    auto alert = NotificationAlertView::create(view()->bounds());
    alert->setDelegate_(self());
    alert->setParentViewCtrl(self());
    view()->addSubview(alert);
}

void SignInViewController::didNotificationAlertTapped() {
    std::weak_ptr<SignInViewController> weak = self();
    dispatch_async_main([weak] {
        auto screen = weak.lock();
        // Tested inside the block because two answers can be queued before either runs; the first
        // sets the flag and the second then stops here.
        if (!screen || screen->appStarted_) return;
        screen->appStarted_ = true;
        if (screen->startApp_) screen->startApp_();
        // Null unless a sign-up succeeded on this screen. The status changes to "No" as the popup
        // is shown, and the popup goes into the root's view because this screen's view leaves with
        // the dismissal below.
        if (auto popup = screen->welcomePopupView_) {
            if (popup->getWelcomePopupViewStatus() == "Yes") {
                popup->setWelcomePopupView("No");
                popup->showPopup(true);
                if (auto root = screen->rootViewCtrl_.lock()) root->view()->addSubview(popup);
            } else {
                popup->showPopup(false);
            }
        }
        screen->dismissViewControllerAnimated(true, nullptr);
    });
}
