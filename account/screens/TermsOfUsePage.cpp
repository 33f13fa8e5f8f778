/*
 * Shows the terms of use, in the desktop's browser where there is one and otherwise as a page of
 * the application's own. Both ways start in open(), and present() builds the page either at once
 * or after the browser reports failure. Once the page's view is loaded, viewDidLoad() lays out a
 * bar with the button and the address, with the text filling the rest. The button leads back to
 * doneTapped(), which dismisses the page.
 */
#include "account/screens/TermsOfUsePage.h"

#include "account/screens/AccountLook.h"
#include "platform/foundation/SystemLog.h"
#include "platform/graphics/UIFont.h"
#include "platform/net/NSURL.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITextView.h"
#include "store/AppConstants.h"

namespace {
constexpr CGFloat kBarHeight = 50;
}  // namespace

// Does nothing without a presenter. On the desktop path the call returns before it is known
// whether a browser took the link, so a caller can't tell from the return which way the terms are
// shown.
void TermsOfUsePage::open(const std::shared_ptr<UIViewController>& presenter) {
    if (!presenter) return;
    auto& application = UIApplication::sharedApplication();
    if (application.hasDesktopURLOpener()) {
        // On a desktop the person's browser shows the maker's page; when none
        // answers (offline, no browser) the page's own text is shown here.
        std::weak_ptr<UIViewController> weak = presenter;
        // The callback holds the presenter weakly, so waiting for the answer doesn't keep a closed
        // screen alive. If the screen has gone by then, lock() gives null and nothing is
        // presented, even when no browser opened.
        application.openURL(AccountLook::termsOfUseURL(), {}, [weak](bool opened) {
            SystemLog::write("Open URL");
            auto shown = weak.lock();
            if (!opened && shown) present(shown);
        });
        return;
    }
    present(presenter);
    SystemLog::write("Open URL");
}

void TermsOfUsePage::present(const std::shared_ptr<UIViewController>& presenter) {
    auto page = std::make_shared<TermsOfUsePage>();
    page->setTitle("Terms of Use");
    page->setModalPresentationStyle(UIModalPresentationOverFullScreen);
    presenter->presentViewController(page, true, nullptr);
}

void TermsOfUsePage::viewDidLoad() {
    UIViewController::viewDidLoad();
    const CGRect area = view()->bounds();
    const CGFloat top = AppConstants::statusBarHeight();
    view()->setBackgroundColor(UIColor::whiteColor());

    doneButton_ = UIButton::buttonWithType(UIButtonTypeSystem);
    doneButton_->setFrame(CGRectMake(8, top, 70, kBarHeight));
    doneButton_->setTitle("Done", UIControlStateNormal);
    doneButton_->setAnswersEscape();
    doneButton_->titleLabel()->setFont(UIFont::fontWithName("Avenir-Heavy", 17));
    // The page holds the button and the button holds this handler, so a strong pointer here would
    // form a cycle and the page would never be freed. shared_from_this() also requires the page to
    // be owned by a shared_ptr, as present() makes it.
    std::weak_ptr<UIViewController> weak = shared_from_this();
    doneButton_->addTarget(UIControlEventTouchUpInside, [weak](const std::shared_ptr<UIControl>&) {
        if (auto page = std::static_pointer_cast<TermsOfUsePage>(weak.lock())) page->doneTapped();
    });
    view()->addSubview(doneButton_);

    // Leaves 80 points free on both sides, which centres the address on the page and clears the
    // button, whose right edge is at 8 + 70 = 78. On a page 375 wide the label runs from 80 to
    // 295.
    addressLabel_ = std::make_shared<UILabel>(CGRectMake(80, top, area.size.width - 160, kBarHeight));
    addressLabel_->setText(NSURL::URLWithString(AccountLook::termsOfUseURL())->host());
    addressLabel_->setTextAlignment(NSTextAlignment::Center);
    addressLabel_->setFont(UIFont::fontWithName("Avenir-Medium", 15));
    addressLabel_->setTextColor(UIColor::colorWithWhite(0.4, 1));
    view()->addSubview(addressLabel_);

    // The text starts right under the bar and takes the remaining height: with a status bar of 20
    // in a page 667 high, it starts at 70 and is 597 high.
    const CGFloat textTop = top + kBarHeight;
    textView_ = std::make_shared<UITextView>(CGRectMake(0, textTop, area.size.width, area.size.height - textTop));
    textView_->setEditable(false);
    textView_->setTextContainerInset(UIEdgeInsetsMake(12, 16, 24, 16));
    textView_->setFont(UIFont::fontWithName("Avenir-Book", 15));
    textView_->setTextColor(UIColor::colorWithWhite(0.2, 1));
    textView_->setText(text());
    view()->addSubview(textView_);
}

void TermsOfUsePage::doneTapped() { dismissViewControllerAnimated(true, nullptr); }

const std::string& TermsOfUsePage::text() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::string terms =
        "Terms of Use\n\n"
        "These terms apply to your use of the Drivlo mileage and expense log. By creating an account you "
        "agree to them.\n\n"
        "1. Your account\n"
        "You sign in with an e-mail address and a password of at least six characters. Keep your password to "
        "yourself; you are responsible for what is done with your account.\n\n"
        "2. Your records\n"
        "Your trips, expenses, vehicles, photos and reports are kept on your device. A profile record with your "
        "name, e-mail address, the application's version, your mileage and deduction totals and your last known "
        "place is kept with your account.\n\n"
        "3. Mileage and deductions\n"
        "Distances come from your device's location and deductions from the rates you choose. Check them before "
        "you hand a report to anyone; Drivlo does not give tax advice.\n\n"
        "4. E-mail\n"
        "If you join the mailing list you receive news and tips by e-mail. You can leave the list at any time "
        "with the switch on your profile.\n\n"
        "5. Removing your account\n"
        "You can ask for your account to be removed from your profile. Backups you mailed yourself stay with "
        "you.\n\n"
        "6. Changes\n"
        "These terms may change; the version on this page is the one that applies.";
    return terms;
}
