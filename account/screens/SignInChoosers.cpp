/*
 * Builds the card on which a user picks Google, Apple or e-mail, shared by sign-in and sign-up,
 * which differ through one flag. The create functions construct the popup and then call
 * buildChooser, which lays out the rows and connects their buttons. Google and Apple run the
 * loader until the authentication object answers, and both answers meet in providerAnswered.
 * E-mail starts no request here but replaces this popup with a form that receives the same
 * authentication object and observer.
 */
#include "account/screens/SignInChoosers.h"

#include "account/screens/EmailSignInPopups.h"
#include "account/services/ZVFIRAuthentication.h"
#include "catalog/screens/CatalogLook.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/NSAttributedString.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIViewController.h"
#include "shell/controls/NSMutableAttributedStringColor.h"
#include "shell/controls/TemplateImage.h"
#include "store/AppCentral.h"
#include "store/AppConstants.h"

namespace {
constexpr CGFloat kRowHeight = 50;

// The divisor must be a floating-point number: 241 / 255.0 is about 0.945, while whole-number
// division would turn each value below 255 into 0.
std::shared_ptr<UIColor> rgb(int r, int g, int b) { return UIColor::colorWithRed(r / 255.0, g / 255.0, b / 255.0, 1); }

// "Sign in with Google" with each word in the provider's colour.
std::shared_ptr<NSAttributedString> googleTitle(bool signUp) {
    auto text = std::make_shared<NSMutableAttributedString>(signUp ? "Sign up with Google" : "Sign in with Google");
    NSMutableAttributedStringColor::setColorForText(*text, "Sign", rgb(241, 94, 71));
    // The word follows the same flag as the title above, so the text to be coloured does occur in
    // it.
    NSMutableAttributedStringColor::setColorForText(*text, signUp ? "up" : "in", rgb(244, 192, 0));
    NSMutableAttributedStringColor::setColorForText(*text, "with", rgb(61, 180, 102));
    NSMutableAttributedStringColor::setColorForText(*text, "Google", rgb(83, 155, 246));
    return text;
}

// Keeps 20 points free on both sides, and the corner radius comes to 0.33 * 50 = 16.5. The border
// colour is left to the caller.
std::shared_ptr<UIView> rowContainer(CGFloat y, CGFloat width) {
    auto row = std::make_shared<UIView>(CGRectMake(20, y, width - 40, kRowHeight));
    row->layer()->setCornerRadius(0.33 * kRowHeight);
    row->layer()->setBorderWidth(0.66);
    return row;
}

// The button fills the row, so the whole row reacts to a tap. Views added to the row afterwards
// lie on top of it.
std::shared_ptr<UIButton> rowButton(const std::shared_ptr<UIView>& row, const std::string& title,
                                    const std::shared_ptr<UIColor>& color) {
    auto button = std::make_shared<UIButton>(row->bounds());
    button->setTitle(title, UIControlStateNormal);
    button->setTitleColor(color, UIControlStateNormal);
    button->titleLabel()->setFont(CatalogLook::avenirHeavy(16));
    row->addSubview(button);
    return button;
}
}  // namespace

// Construction and layout are separate steps because a shared pointer to the popup cannot be had
// inside its constructor.
std::shared_ptr<SignInView> SignInView::create(CGRect frame, std::shared_ptr<ZVFIRAuthentication> auth,
                                               std::shared_ptr<void> observer) {
    auto view = std::make_shared<SignInView>(frame, std::move(auth), std::move(observer));
    view->buildChooser();
    return view;
}

std::shared_ptr<SignUpView> SignUpView::create(CGRect frame, std::shared_ptr<ZVFIRAuthentication> auth,
                                               std::shared_ptr<void> observer) {
    auto view = std::make_shared<SignUpView>(frame, std::move(auth), std::move(observer));
    view->buildChooser();
    return view;
}

ProviderChooserView::ProviderChooserView(CGRect frame, std::shared_ptr<ZVFIRAuthentication> auth,
                                         std::shared_ptr<void> observer, bool signUp)
    : AccountPopup(frame, std::move(auth)), signUp_(signUp), observer_(std::move(observer)) {}

void ProviderChooserView::buildChooser() {
    const CGFloat width = bounds().size.width - 30;
    auto card = std::make_shared<UIView>(CGRectMake(0, 0, width, 300));
    card->setBackgroundColor(AppConstants::app_theme_color_dark());
    auto wire = wiring<ProviderChooserView>();

    auto back = std::make_shared<UIButton>(CGRectMake(10, 10, 40, 40));
    back->setImage(templateImageWithColor(UIImage::imageNamed("back"), UIColor::whiteColor()),
                   UIControlStateNormal);
    wire(*back, &ProviderChooserView::closeBtnTapped);
    card->addSubview(back);
    card->addSubview(CatalogLook::label(CGRectMake(50, 10, width - 100, 40), signUp_ ? "Sign Up" : "Sign In",
                                        CatalogLook::avenirHeavy(22), UIColor::whiteColor(), NSTextAlignment::Center));

    auto google = rowContainer(80, width);
    google->setBackgroundColor(UIColor::whiteColor());
    google->layer()->setBorderColor(signUp_ ? rgb(53, 194, 235) : AppConstants::app_textfield_border_color_yellow());
    // The button has no title of its own; the many-coloured label laid over it supplies the text.
    auto googleButton = rowButton(google, "", UIColor::whiteColor());
    auto googleLabel = CatalogLook::label(google->bounds(), "", CatalogLook::avenirHeavy(16), UIColor::blackColor(),
                                          NSTextAlignment::Center);
    googleLabel->setAttributedText(googleTitle(signUp_));
    // The label covers the whole button, so it has to let touches through or the button would
    // never be pressed.
    googleLabel->setUserInteractionEnabled(false);
    google->addSubview(googleLabel);
    wire(*googleButton, &ProviderChooserView::googleSignInTapped);
    card->addSubview(google);

    auto apple = rowContainer(80 + kRowHeight + 20, width);
    apple->setBackgroundColor(UIColor::blackColor());
    auto appleButton = rowButton(apple, signUp_ ? "Sign up with Apple" : "Sign in with Apple", UIColor::whiteColor());
    appleButton->layer()->setCornerRadius(0.33 * kRowHeight);
    wire(*appleButton, &ProviderChooserView::signInWithApple);
    card->addSubview(apple);

    // Rows are 70 points apart, 50 of height and 20 of gap, so they start at 80, 150 and 220. The
    // last ends at 270, within the card's 300; a fourth row would need a taller card.
    auto email = rowContainer(80 + 2 * (kRowHeight + 20), width);
    email->layer()->setBorderColor(AppConstants::app_textfield_border_color_yellow());
    auto emailButton = rowButton(email, signUp_ ? "Sign up with Email" : "Sign in with Email", UIColor::whiteColor());
    wire(*emailButton, &ProviderChooserView::emailButtonTapped);
    card->addSubview(email);

    backBtn_ = back;
    signInGoogleBtn_ = googleButton;
    googleView_ = google;
    googleLabel_ = googleLabel;
    signInWithAppleView_ = apple;
    signInAppleBtn_ = appleButton;
    emailView_ = email;
    emailBtn_ = emailButton;
    build(card);
}

// The loader stops in either case. After a failure the chooser stays open, so the user can try
// again or pick another provider.
void ProviderChooserView::providerAnswered(bool success) {
    stopLoader();
    if (success) closeView();
}

void ProviderChooserView::googleSignInTapped() {
    startLoader();
    auto weak = weakSelf<ProviderChooserView>();
    // The popup may be closed before the provider answers, so it is held weakly and a late answer
    // is then ignored.
    auth_->signInGoogleWithCompletion([weak](bool success) {
        if (auto popup = weak.lock()) popup->providerAnswered(success);
    });
}

void ProviderChooserView::signInWithApple() {
    startLoader();
    auto weak = weakSelf<ProviderChooserView>();
    auth_->signInWithAppleCompletion([weak](bool success) {
        if (auto popup = weak.lock()) popup->providerAnswered(success);
    });
}

// Puts the matching form in the top controller's view or, without such a controller, in this
// popup's own parent. If neither exists, the chooser stays open.
void ProviderChooserView::emailButtonTapped() {
    auto top = AppCentral::instance().currentTopViewController();
    auto host = top ? top->view() : superview();
    if (!host) return;
    if (signUp_) {
        auto popup = SignUpWithEmailView::create(frame(), auth_, observer_);
        popup->setParentViewCtrl(parentVc_);
        host->addSubview(popup);
    } else {
        host->addSubview(SignInWithEmailView::create(frame(), auth_, observer_));
    }
    // Closing comes last, because the form takes its frame and shared objects from this popup and
    // must be in place before it goes.
    closeView();
}
