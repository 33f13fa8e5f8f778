/*
 * Turns a list of actions into an AlertSheetView and brings taps and keys back to them. A button's
 * closure and pressKey both end in performAction, which dismisses the alert and leaves the handler
 * to the dismissal's completion. loadView copies titles, styles and flags into the view, so what
 * is set on the alert afterwards does not reach a view already loaded.
 */
#include "platform/ui/UIAlertController.h"

#include "platform/ui/AlertSheetView.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UITextView.h"
#include "platform/ui/UIWindow.h"

UIAlertController::UIAlertController(std::string title, std::string message, UIAlertControllerStyle style)
    : message_(std::move(message)), style_(style) {
    setTitle(std::move(title));
    // Shown over its presenter, which stays on screen.
    setModalPresentationStyle(UIModalPresentationCustom);
}

std::shared_ptr<UIAlertController> UIAlertController::alertControllerWithTitle(std::string title, std::string message,
                                                                               UIAlertControllerStyle preferredStyle) {
    return std::make_shared<UIAlertController>(std::move(title), std::move(message), preferredStyle);
}

void UIAlertController::addAction(const std::shared_ptr<UIAlertAction>& action) {
    // Keeps null out of the list, so the loops over actions_ can dereference each entry untested.
    if (action) actions_.push_back(action);
}

void UIAlertController::loadView() {
    std::vector<AlertSheetView::Button> buttons;
    // The controller holds the view and the view holds the button closures, so a strong pointer in
    // them would keep the alert alive for good. shared_from_this also needs an alert that a
    // shared_ptr already owns.
    std::weak_ptr<UIAlertController> weak = std::static_pointer_cast<UIAlertController>(shared_from_this());
    for (const auto& action : actions_) {
        AlertSheetView::Button button;
        button.title = action->title();
        button.kind = action->style() == UIAlertActionStyleCancel        ? AlertSheetView::Kind::Cancel
                      : action->style() == UIAlertActionStyleDestructive ? AlertSheetView::Kind::Destructive
                                                                         : AlertSheetView::Kind::Default;
        // Compared by identity: a preferred action that was never added marks no button, though
        // Return still runs it.
        button.preferred = action == preferredAction_;
        button.enabled = action->isEnabled();
        std::weak_ptr<UIAlertAction> weakAction = action;
        button.chosen = [weak, weakAction] {
            auto self = weak.lock();
            auto chosen = weakAction.lock();
            if (self && chosen) self->performAction(chosen);
        };
        buttons.push_back(std::move(button));
    }
    auto style = style_ == UIAlertControllerStyleActionSheet ? AlertSheetView::Style::ActionSheet
                                                             : AlertSheetView::Style::Alert;
    auto view = AlertSheetView::create(style, title(), message_, std::move(buttons));
    view->setMessageAlignment(messageAlignment_);
    setView(view);
}

void UIAlertController::performAction(const std::shared_ptr<UIAlertAction>& action) {
    if (!action || !action->isEnabled()) return;
    // The completion holds the action strongly, so its handler can run even if the alert is gone
    // by then.
    dismissViewControllerAnimated(true, [action] {
        if (action->handler()) action->handler()(action);
    });
}

std::shared_ptr<UIAlertController> UIAlertController::frontmostAlert() {
    // Presented views lie on top of the window's own screen, the latest last;
    // the keyboard's bar, in a window of its own over the application's, is none.
    auto front = KeyboardFocus::frontmostScreen();
    return front ? std::dynamic_pointer_cast<UIAlertController>(owningController(*front)) : nullptr;
}

bool UIAlertController::pressKey(Key key) {
    auto alert = frontmostAlert();
    if (!alert) return false;
    // A field being edited inside the alert keeps its keys.
    auto responder = UIResponder::currentFirstResponder();
    auto input = std::dynamic_pointer_cast<UIView>(responder);
    if (input && (std::dynamic_pointer_cast<UITextField>(input) || std::dynamic_pointer_cast<UITextView>(input)) &&
        alert->isViewLoaded() && input->isDescendantOfView(alert->viewIfLoaded()))
        return false;
    std::shared_ptr<UIAlertAction> action;
    // The search for Escape does not stop at the first match: of several cancel actions the last
    // added is taken.
    if (key == Key::Escape) {
        for (const auto& a : alert->actions_)
            if (a->style() == UIAlertActionStyleCancel) action = a;
    } else {
        action = alert->preferredAction_;
        // With a lone OK button Return runs it; with two buttons and none preferred, action stays
        // null and the key is reported as unused.
        if (!action && alert->actions_.size() == 1) action = alert->actions_.front();
    }
    // Tested here as well because performAction returns nothing, and a disabled action must give
    // false.
    if (!action || !action->isEnabled()) return false;
    alert->performAction(action);
    return true;
}

void UIAlertController::viewDidDisappear(bool animated) {
    UIViewController::viewDidDisappear(animated);
    // The member is emptied before the window is hidden, and the local pointer keeps the window
    // alive through that call.
    if (auto window = std::move(alertWindow_)) window->setHidden(true);
    alertWindow_.reset();
}
