#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/UIView.h"

class UIButton;
class UIControl;
class UILabel;
class UITextView;

// The message (one button) or question (two buttons) alert. Made with
// create(), filled with alertWithTitle and shown with show(); it opens itself
// on creation and removes itself from its window once it has closed.
class ZVAlertView : public UIView {
    struct Token {};

public:
    // Style value of the two-button mode; any other value is the one-button mode.
    static constexpr long kStyleQuestion = 1;

    // The alert sized to the main screen, its interface loaded and its opening
    // animation started.
    static std::shared_ptr<ZVAlertView> create();
    explicit ZVAlertView(Token);

    // Least room kept between the panel and the alert's top and bottom edges.
    static constexpr CGFloat kPanelMargin = 40;

    // Style 1 shows OK and Cancel; any other style shows only the single button,
    // titled `okTitle`. `completion` hears true for OK or the single button,
    // false for Cancel. The panel takes the height of the message, from one
    // line up to what the alert's bounds hold; only a longer message scrolls.
    void alertWithTitle(const std::string& title, const std::string& message, const std::string& okTitle,
                        const std::string& cancelTitle, long style, std::function<void(bool)> completion);
    // Adds the alert to the window of the current top screen (nothing happens
    // when there is none).
    void show();

    // The OK button and the single button.
    void yesButtonTapped(const std::shared_ptr<UIControl>& sender);
    void cancelButtonTapped(const std::shared_ptr<UIControl>& sender);

    void openInAnimation();
    void closeInAnimation();

    // Outlets (the panel and its parts are held by the view tree).
    const std::shared_ptr<UIView>& bgView() const { return bgView_; }
    std::shared_ptr<UIView> popupView() const { return popupView_.lock(); }
    std::shared_ptr<UILabel> alertLabel() const { return alertLabel_.lock(); }
    std::shared_ptr<UITextView> messageLabel() const { return messageLabel_.lock(); }
    std::shared_ptr<UIButton> cancelButton() const { return cancelButton_.lock(); }
    std::shared_ptr<UIButton> okButton() const { return okButton_.lock(); }
    std::shared_ptr<UIButton> singleButton() const { return singleButton_.lock(); }
    const std::function<void(bool)>& completionHandler() const { return completionHandler_; }

    // Wiring for the interface file.
    void setPopupView(std::weak_ptr<UIView> view) { popupView_ = std::move(view); }
    void setAlertLabel(std::weak_ptr<UILabel> label) { alertLabel_ = std::move(label); }
    void setMessageLabel(std::weak_ptr<UITextView> view) { messageLabel_ = std::move(view); }
    void setCancelButton(std::weak_ptr<UIButton> button) { cancelButton_ = std::move(button); }
    void setOkButton(std::weak_ptr<UIButton> button) { okButton_ = std::move(button); }
    void setSingleButton(std::weak_ptr<UIButton> button) { singleButton_ = std::move(button); }

private:
    void createView();
    void fitPanelToMessage();
    void report(bool yes);

    std::shared_ptr<UIView> bgView_;
    std::weak_ptr<UIView> popupView_;
    std::weak_ptr<UILabel> alertLabel_;
    std::weak_ptr<UITextView> messageLabel_;
    std::weak_ptr<UIButton> cancelButton_;
    std::weak_ptr<UIButton> okButton_;
    std::weak_ptr<UIButton> singleButton_;
    std::function<void(bool)> completionHandler_;
};
