/*
 * Runs the alert from creation to closing. `create` loads the interface and starts the opening
 * animation, `alertWithTitle` fills in the texts, picks the visible buttons and resizes the panel,
 * and `show` puts the alert into a window. A button tap ends in `report`, which calls the
 * completion handler and then starts the closing animation. The panel and its parts are reached
 * through weak outlets set while the interface loads, so they are checked for null before being
 * dereferenced.
 */
#include "shell/popups/ZVAlertView.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/SystemLog.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/TextMeasuring.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITextView.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"
#include "shell/popups/PopupAnimator.h"
#include "shell/popups/PopupNibs.h"
#include "store/AppCentral.h"

std::shared_ptr<ZVAlertView> ZVAlertView::create() {
    auto alert = std::make_shared<ZVAlertView>(Token{});
    // This can't move into the constructor: the interface builder calls `shared_from_this` on the
    // alert, which needs a shared pointer that already owns it.
    alert->createView();
    return alert;
}

ZVAlertView::ZVAlertView(Token) {}

void ZVAlertView::createView() {
    const CGRect screen = UIScreen::mainScreen().bounds();
    // The frame has to be set before the interface loads, since the builder centres the panel
    // within the owner's bounds.
    setFrame(CGRectMake(0, 0, screen.size.width, screen.size.height));
    if (!NibRegistry::hasNib("ZVAlertView")) registerZVAlertViewNib();
    bgView_ = NibRegistry::loadNibNamed("ZVAlertView", this).back();
    bgView_->setFrame(CGRectMake(0, 0, frame().size.width, frame().size.height));
    addSubview(bgView_);
    setBackgroundColor(UIColor::clearColor());
    if (auto panel = popupView()) {
        const auto& layer = panel->layer();
        layer->setCornerRadius(15);
        panel->setBackgroundColor(UIColor::colorWithWhite(247.0 / 255.0, 1));
        layer->setShadowColor(UIColor::blackColor());
        layer->setShadowRadius(0.25);
        layer->setShadowOffset(CGSizeMake(0, 0.25));
        layer->setShadowOpacity(0.1F);
    }
    openInAnimation();
}

void ZVAlertView::alertWithTitle(const std::string& title, const std::string& message, const std::string& okTitle,
                                 const std::string& cancelTitle, long style, std::function<void(bool)> completion) {
    completionHandler_ = std::move(completion);
    if (auto label = alertLabel()) label->setText(title);
    if (auto text = messageLabel()) text->setText(message);
    // OK and Cancel share their row with the single button, so exactly one of the two sets may be
    // visible; every branch below derives from this flag.
    const bool question = style == kStyleQuestion;
    if (auto ok = okButton()) {
        ok->setTitle(okTitle, UIControlStateNormal);
        ok->setHidden(!question);
    }
    if (auto cancel = cancelButton()) {
        cancel->setTitle(cancelTitle, UIControlStateNormal);
        cancel->setHidden(!question);
    }
    if (auto single = singleButton()) {
        single->setTitle(question ? std::string() : okTitle, UIControlStateNormal);
        single->setHidden(question);
    }
    fitPanelToMessage();
}

// Works from the current frames rather than the initial ones, so a second `alertWithTitle` call
// can grow or shrink the panel again.
void ZVAlertView::fitPanelToMessage() {
    auto panel = popupView();
    auto message = messageLabel();
    if (!panel || !message) return;
    // What the panel holds besides the message: title above, buttons below.
    const CGRect box = message->frame();
    // In the initial layout the panel is 176 high and the message 76, so this is 100, and it stays
    // 100 after each resize.
    const CGFloat chrome = panel->bounds().size.height - box.size.height;
    // The text view measures its text as it sets it, margins and insets included.
    const UIEdgeInsets inset = message->textContainerInset();
    const CGFloat oneLine = TextMeasuring::sizeOfText("X", message->font()).height;
    const CGFloat lowest = std::ceil(oneLine) + inset.top + inset.bottom;
    // In bounds 667 high this gives 667 - 80 - 100 = 487. The `max` matters in very low bounds:
    // `std::clamp` is undefined when its lower limit exceeds the upper one.
    const CGFloat highest = std::max(lowest, bounds().size.height - 2 * kPanelMargin - chrome);
    const CGFloat height = std::clamp<CGFloat>(std::ceil(message->contentSize().height), lowest, highest);
    const CGFloat change = height - box.size.height;
    if (change == 0) return;

    // The buttons and their separator follow the message's foot.
    for (const auto& part : panel->subviews()) {
        // Parts that start above the message's old foot, such as the title, keep their place. If
        // the message grows from 76 to 100, the parts below move down by 24 and the panel becomes
        // 200 high.
        if (part == message || part->frame().origin.y < CGRectGetMaxY(box)) continue;
        CGRect moved = part->frame();
        moved.origin.y += change;
        part->setFrame(moved);
    }
    message->setFrame(CGRectMake(box.origin.x, box.origin.y, box.size.width, height));
    // A text view reused for a new message may still be scrolled, so it goes back to its first
    // line.
    message->setContentOffset(CGPointZero);
    // Bounds and centre, not the frame: the opening animation may have scaled the panel.
    CGRect panelBounds = panel->bounds();
    panelBounds.size.height += change;
    panel->setBounds(panelBounds);
    const CGRect backdrop = bgView_ ? bgView_->bounds() : bounds();
    // Changing the bounds' height leaves the centre alone, so the centre is set again to the
    // middle of the backdrop.
    panel->setCenter(CGPointMake(CGRectGetMidX(backdrop), CGRectGetMidY(backdrop)));
}

void ZVAlertView::show() {
    auto top = AppCentral::instance().currentTopViewController();
    auto view = top ? top->view() : nullptr;
    if (auto window = view ? view->window() : nullptr) window->addSubview(shared_from_this());
}

void ZVAlertView::yesButtonTapped(const std::shared_ptr<UIControl>& sender) {
    // The tag affects just the log text; both buttons report true.
    SystemLog::write(sender && sender->tag() == 1 ? "Yes" : "Ok");
    report(true);
}

void ZVAlertView::cancelButtonTapped(const std::shared_ptr<UIControl>&) { report(false); }

void ZVAlertView::report(bool yes) {
    // Copied: the handler may drop or replace itself while it runs.
    if (auto completion = completionHandler_) completion(yes);
    // Closing starts after the handler has returned; with no handler set, the alert simply closes.
    closeInAnimation();
}

void ZVAlertView::openInAnimation() { PopupAnimator::openAlert(bgView_, popupView()); }

void ZVAlertView::closeInAnimation() { PopupAnimator::closeAlert(shared_from_this(), bgView_, popupView()); }
