/*
 * Builds the login card's view tree in code and registers it under a nib name, so the controller
 * can load it like a stored layout. The builder creates the views, wires the buttons to the
 * controller's actions and hands the views back through the controller's weak outlets. Positions
 * come from a closure that the card keeps: it stacks the parts from top to bottom, using the
 * constants of a few constraints. The controller switches between sign-up and sign-in by changing
 * those constants and asking for a new layout.
 */
#include "account/screens/LoginViewNib.h"

#include <mutex>

#include "account/screens/AccountLayoutView.h"
#include "account/screens/AccountLook.h"
#include "account/screens/LoginViewController.h"
#include "catalog/screens/CatalogLook.h"
#include "platform/graphics/UIFont.h"
#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UITextField.h"
#include "store/AppConstants.h"

namespace {
constexpr CGFloat kCardMargin = 20;
// On a 390-point-wide screen the card is 390 - 40 = 350 wide and its contents are 350 - 40 = 310
// wide.
constexpr CGFloat kInset = 20;
constexpr CGFloat kFieldHeight = 50;
// Two check rows of 32 points each. A change to the row height has to be made here as well.
constexpr CGFloat kStackHeight = 64;

using Screen = LoginViewController;

// Pins a view to a fixed height; there is no second item, so the constant alone is the height. The
// constraint is returned because the controller changes that constant later and the card's layout
// reads it.
std::shared_ptr<NSLayoutConstraint> heightOf(const std::shared_ptr<UIView>& view, CGFloat height) {
    auto constraint = NSLayoutConstraint::constraintWithItem(view, NSLayoutAttributeHeight, NSLayoutRelationEqual,
                                                             nullptr, NSLayoutAttributeNotAnAttribute, 1, height);
    view->addConstraint(constraint);
    return constraint;
}

// Connects a tap to a member function of the controller. The closure lives in a control that the
// controller's own view tree holds, so the weak capture avoids a cycle, and a tap after the
// controller has gone does nothing.
template <class Action>
void wire(UIControl& control, const std::weak_ptr<Screen>& weak, Action action) {
    control.addTarget(UIControlEventTouchUpInside, [weak, action](const std::shared_ptr<UIControl>& sender) {
        if (auto screen = weak.lock()) (screen.get()->*action)(sender);
    });
}

std::shared_ptr<UILabel> smallLabel(const std::string& text, const std::shared_ptr<UIColor>& color) {
    auto label = CatalogLook::label(CGRectZero, text, CatalogLook::avenirMedium(13), color, NSTextAlignment::Left);
    // Zero means no limit on the number of lines, so longer texts wrap within the frame they are
    // given later.
    label->setNumberOfLines(0);
    return label;
}

// One row of the check-box stack: the box and its text.
std::shared_ptr<UIView> checkRow(CGRect frame, const std::shared_ptr<UIButton>& box, const std::string& text) {
    auto row = std::make_shared<UIView>(frame);
    // Centres the 22-point box in the row: in a 32-point row it sits (32 - 22) / 2 = 5 from the
    // top. The text starts at 30, which leaves a gap of 8 after the box.
    box->setFrame(CGRectMake(0, (frame.size.height - 22) / 2, 22, 22));
    row->addSubview(box);
    auto label = smallLabel(text, AppConstants::app_tablecell_text_color());
    label->setFrame(CGRectMake(30, 0, frame.size.width - 30, frame.size.height));
    row->addSubview(label);
    return row;
}

// The button fills the container as it is now and is not resized afterwards. That holds because
// the card's layout gives the container the same width and the same 46 points of height again. The
// container, not the button, carries the background and the rounding.
std::shared_ptr<UIButton> providerButton(const std::shared_ptr<UIView>& container, const std::string& title,
                                         const std::shared_ptr<UIColor>& color) {
    auto button = std::make_shared<UIButton>(container->bounds());
    button->setTitle(title, UIControlStateNormal);
    button->setTitleColor(color, UIControlStateNormal);
    button->titleLabel()->setFont(CatalogLook::avenirHeavy(16));
    container->addSubview(button);
    return button;
}

NibRegistry::Objects loginScreen(Screen& owner) {
    const CGRect screen = UIScreen::mainScreen().bounds();
    const CGFloat cardWidth = screen.size.width - 2 * kCardMargin;
    const CGFloat inner = cardWidth - 2 * kInset;
    // Needs a controller that is already owned by a shared_ptr. The button closures take this weak
    // reference, not the plain one.
    auto weak = std::weak_ptr<Screen>(std::static_pointer_cast<Screen>(owner.shared_from_this()));

    auto view = std::make_shared<UIView>(screen);
    view->setBackgroundColor(AppConstants::app_theme_color());
    auto scroll = std::make_shared<UIScrollView>(screen);
    view->addSubview(scroll);
    auto card = std::make_shared<AccountLayoutView>(CGRectMake(kCardMargin, 60, cardWidth, 600));
    card->setBackgroundColor(UIColor::whiteColor());
    scroll->addSubview(card);

    // The title and subtitle start empty, as do the main and small buttons further down. The
    // controller writes the texts that belong to the current mode.
    auto title = CatalogLook::label(CGRectMake(kInset, 24, inner, 32), "", CatalogLook::avenirHeavy(26),
                                    AppConstants::app_navBar_title_color(), NSTextAlignment::Center);
    auto subtitle = CatalogLook::label(CGRectMake(kInset, 58, inner, 20), "", CatalogLook::avenirMedium(15),
                                       AppConstants::app_tablecell_detail_text_color(), NSTextAlignment::Center);
    card->addSubview(title);
    card->addSubview(subtitle);

    auto name = AccountLook::inputField(CGRectMake(kInset, 0, inner, kFieldHeight), "Name");
    // Clipping is what makes a height of 0 hide the field's contents. The forgot-password button
    // and the check-box stack rely on it in the same way.
    name->setClipsToBounds(true);
    auto email = AccountLook::inputField(CGRectMake(kInset, 0, inner, kFieldHeight), "Email");
    email->setKeyboardType(UIKeyboardTypeEmailAddress);
    email->setAutocapitalizationType(UITextAutocapitalizationTypeNone);
    auto password = AccountLook::inputField(CGRectMake(kInset, 0, inner, kFieldHeight), "Password");
    password->setSecureTextEntry(true);
    name->setAutocapitalizationType(UITextAutocapitalizationTypeWords);
    for (const auto& field : {name, email, password}) {
        field->setDelegate(std::static_pointer_cast<Screen>(owner.shared_from_this()));
        card->addSubview(field);
    }
    auto emailError = smallLabel("Please enter a valid email address", AccountLook::errorColor());
    auto passwordError = smallLabel("The password must be 6 characters long or more", AccountLook::errorColor());
    emailError->setHidden(true);
    passwordError->setHidden(true);
    card->addSubview(emailError);
    card->addSubview(passwordError);

    // Starts at height 0, matching the sign-up mode in which the screen opens.
    auto forgot = std::make_shared<UIButton>(CGRectMake(kInset, 0, inner, 0));
    forgot->setTitle("Forgot password?", UIControlStateNormal);
    forgot->setTitleColor(AppConstants::app_theme_color(), UIControlStateNormal);
    forgot->titleLabel()->setFont(CatalogLook::avenirMedium(14));
    forgot->setClipsToBounds(true);
    card->addSubview(forgot);

    auto stack = std::make_shared<UIView>(CGRectMake(kInset, 0, inner, kStackHeight));
    stack->setClipsToBounds(true);
    auto tos = AccountLook::checkBox(CGRectZero, true);
    auto subscribe = AccountLook::checkBox(CGRectZero, true);
    // The row stops 90 points short of the full width to leave room for the link. The link is a
    // sibling added after the row, and it is given the row label's offset of 30 and the same
    // leading words, so a change to that text or offset belongs in both places.
    stack->addSubview(checkRow(CGRectMake(0, 0, inner - 90, 32), tos, "I agree to the"));
    auto terms = AccountLook::termsLink(30, 0, 32, "I agree to the", AppConstants::app_theme_color());
    stack->addSubview(terms);
    stack->addSubview(checkRow(CGRectMake(0, 32, inner, 32), subscribe, "Send me feature announcements and updates"));
    card->addSubview(stack);

    auto main = std::make_shared<UIButton>(CGRectMake(kInset, 0, inner, kFieldHeight));
    main->setBackgroundColor(AppConstants::sign_in_button_color());
    main->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    main->titleLabel()->setFont(CatalogLook::avenirHeavy(17));
    card->addSubview(main);

    auto haveAccount = CatalogLook::label(CGRectZero, "", CatalogLook::avenirMedium(14),
                                          AppConstants::app_tablecell_detail_text_color(), NSTextAlignment::Right);
    auto small = std::make_shared<UIButton>(CGRectZero);
    small->setTitleColor(AppConstants::app_theme_color(), UIControlStateNormal);
    small->titleLabel()->setFont(CatalogLook::avenirHeavy(14));
    card->addSubview(haveAccount);
    card->addSubview(small);

    auto orLabel = CatalogLook::label(CGRectMake(kInset, 0, inner, 20), "or", CatalogLook::avenirMedium(14),
                                      AppConstants::app_tablecell_detail_text_color(), NSTextAlignment::Center);
    card->addSubview(orLabel);
    auto google = std::make_shared<UIView>(CGRectMake(kInset, 0, inner, 46));
    google->setBackgroundColor(UIColor::whiteColor());
    google->layer()->setBorderColor(AppConstants::app_textfield_border_color());
    google->layer()->setBorderWidth(1);
    auto googleButton = providerButton(google, "Continue with Google", AppConstants::app_tablecell_text_color());
    auto apple = std::make_shared<UIView>(CGRectMake(kInset, 0, inner, 46));
    apple->setBackgroundColor(UIColor::blackColor());
    auto appleButton = providerButton(apple, "Continue with Apple", UIColor::whiteColor());
    card->addSubview(google);
    card->addSubview(apple);

    wire(*main, weak, &Screen::loginLargeButtonTapped);
    wire(*small, weak, &Screen::loginSmallButtonTapped);
    wire(*tos, weak, &Screen::agreeWithTermsOfServiceButtonTapped);
    wire(*subscribe, weak, &Screen::agreeWithEmailSubscriptionButtonTapped);
    wire(*terms, weak, &Screen::termsOfUseButtonTapped);
    wire(*forgot, weak, &Screen::forgotPasswordButtonTapped);
    wire(*googleButton, weak, &Screen::googleButtonTapped);
    wire(*appleButton, weak, &Screen::appleButtonTapped);

    auto nameHeight = heightOf(name, kFieldHeight);
    // This constraint belongs to the card because it ties two of its subviews together. Its
    // constant is the gap above the name field, which the controller sets to 20 or 0.
    auto nameTop = NSLayoutConstraint::constraintWithItem(name, NSLayoutAttributeTop, NSLayoutRelationEqual,
                                                          subtitle, NSLayoutAttributeBottom, 1, 20);
    card->addConstraint(nameTop);
    auto forgotHeight = heightOf(forgot, 0);

    // The card's parts top to bottom, from the heights its constraints hold now.
    std::weak_ptr<AccountLayoutView> weakCard = card;
    std::weak_ptr<UIScrollView> weakScroll = scroll;
    card->onLayout = [=] {
        auto c = weakCard.lock();
        if (!c) return;
        // Gives a view the full inner width and returns its bottom edge, which is where the next
        // part starts counting from.
        auto place = [&](const std::shared_ptr<UIView>& v, CGFloat y, CGFloat h) {
            v->setFrame(CGRectMake(kInset, y, inner, h));
            return y + h;
        };
        // 78 is the subtitle's bottom edge, 58 + 20. In sign-up mode the name field runs from 98
        // to 148 and the e-mail field from 163 to 213; in sign-in mode the name field is empty at
        // 78 and the e-mail field runs from 93 to 143.
        CGFloat y = 78 + nameTop->constant();
        y = place(name, y, nameHeight->constant());
        y = place(email, y + 15, kFieldHeight);
        // The returned edge is dropped on purpose: the 15-point error text sits in the 17-point
        // gap before the password field, so showing or hiding it moves nothing.
        place(emailError, y, 15);
        y = place(password, y + 17, kFieldHeight);
        place(passwordError, y, 15);
        y = place(forgot, y + 15, forgotHeight->constant());
        bool collapsed = false;
        // The controller folds the stack by adding a height constraint of 0 and unfolds it by
        // removing that constraint, so its presence is looked up on each pass.
        for (const auto& k : stack->constraints())
            if (k->firstAttribute() == NSLayoutAttributeHeight && k->constant() == 0) collapsed = true;
        y = place(stack, y + 5, collapsed ? 0 : kStackHeight);
        y = place(main, y + 15, kFieldHeight);
        // The question and its button share one line, split at 62 percent with a gap of 6. With an
        // inner width of 310, the label ends at 212.2 and the button runs from 218.2 to 330, the
        // right edge of the other parts.
        haveAccount->setFrame(CGRectMake(kInset, y + 10, inner * 0.62, 30));
        small->setFrame(CGRectMake(kInset + inner * 0.62 + 6, y + 10, inner * 0.38 - 6, 30));
        y = place(orLabel, y + 45, 20);
        y = place(google, y + 8, 46);
        y = place(apple, y + 12, 46);
        CGRect frame = c->frame();
        // The card grows or shrinks to fit its last part: the Apple button ends at 606 in sign-up
        // mode, so the card is 626 high. With 60 above and 40 below, the scroll content becomes
        // 726, and 632 in sign-in mode.
        frame.size.height = y + kInset;
        c->setFrame(frame);
        if (auto s = weakScroll.lock())
            s->setContentSize(CGSizeMake(s->bounds().size.width, frame.origin.y + frame.size.height + 40));
    };

    // The outlets are weak, so what keeps these views alive is the tree under the returned root.
    // The names must match what the controller locks, because it uses most of them without a null
    // check.
    owner.scrollVIew_ = scroll;
    owner.contentView_ = card;
    owner.titleLabel_ = title;
    owner.subTitleLabel_ = subtitle;
    owner.nameTextField_ = name;
    owner.emailTextField_ = email;
    owner.passwordTextField_ = password;
    owner.nameTextFieldHeight_ = nameHeight;
    owner.nameTextFieldTopAnchor_ = nameTop;
    owner.emailErrorLabel_ = emailError;
    owner.passwordErrorLabel_ = passwordError;
    owner.tosSubscriptionStack_ = stack;
    owner.tosCheckboxButton_ = tos;
    owner.subscribeCheckboxButton_ = subscribe;
    owner.loginButton_ = main;
    owner.loginButtonSmall_ = small;
    owner.forgotPasswordButton_ = forgot;
    owner.forgotPasswordHeight_ = forgotHeight;
    owner.haveAccountLabel_ = haveAccount;
    owner.googleContainerView_ = google;
    owner.appleContainerView_ = apple;
    return {view};
}
}  // namespace

void registerLoginViewNib() {
    static std::once_flag once;
    // Runs on each loadView(), but the name is registered a single time per process, even with
    // calls from several threads. Only the builder is shared.
    std::call_once(once, [] { NibRegistry::registerNib<Screen>("LoginViewController", loginScreen); });
}
