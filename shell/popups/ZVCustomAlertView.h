#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/UIView.h"

class NSLayoutConstraint;
class UIButton;
class UIControl;
class UIImageView;
class UILabel;

// A two-button question with an optional title image (restore and undo-restore
// questions). The buttons only report, through the action handler (1 default,
// 0 cancel); the handler decides and calls closeAlertView. Made with create(),
// sized to the key window; the caller adds it to its window.
class ZVCustomAlertView : public UIView {
    struct Token {};

public:
    static constexpr long kDefaultButton = 1;
    static constexpr long kCancelButton = 0;

    // Frame of the key window (empty without one), interface loaded, opening started.
    static std::shared_ptr<ZVCustomAlertView> create();
    explicit ZVCustomAlertView(Token);

    // An empty cancel title takes the cancel button out of the row (zero width).
    void alertWithTitle(const std::string& title, const std::string& message, const std::string& defaultButtonTitle,
                        const std::string& cancelButtonTitle);
    void showTitleImage(bool show);

    const std::function<void(long)>& actionHandler() const { return actionHandler_; }
    void setActionHandler(std::function<void(long)> handler) { actionHandler_ = std::move(handler); }

    void defaultButtonTapped(const std::shared_ptr<UIControl>& sender);
    void cancelButtonTapped(const std::shared_ptr<UIControl>& sender);
    void closeAlertView();

    void openInAnimation();
    void closeInAnimation();

    // Outlets.
    const std::shared_ptr<UIView>& bgView() const { return bgView_; }
    std::shared_ptr<UIView> popupView() const { return popupView_.lock(); }
    std::shared_ptr<UILabel> titleLabel() const { return titleLabel_.lock(); }
    std::shared_ptr<UIImageView> titleImageView() const { return titleImageView_.lock(); }
    std::shared_ptr<UILabel> messageLabel() const { return messageLabel_.lock(); }
    std::shared_ptr<UIButton> cancelButton() const { return cancelButton_.lock(); }
    std::shared_ptr<UIButton> defaultButton() const { return defaultButton_.lock(); }
    std::shared_ptr<UIView> bottomView() const { return bottomView_.lock(); }
    std::shared_ptr<UIView> shadowView() const { return shadowView_.lock(); }
    std::shared_ptr<NSLayoutConstraint> cancelConstraint() const { return cancelConstraint_.lock(); }

    // Wiring for the interface file.
    void setPopupView(std::weak_ptr<UIView> view) { popupView_ = std::move(view); }
    void setTitleLabel(std::weak_ptr<UILabel> label) { titleLabel_ = std::move(label); }
    void setTitleImageView(std::weak_ptr<UIImageView> view) { titleImageView_ = std::move(view); }
    void setMessageLabel(std::weak_ptr<UILabel> label) { messageLabel_ = std::move(label); }
    void setCancelButton(std::weak_ptr<UIButton> button) { cancelButton_ = std::move(button); }
    void setDefaultButton(std::weak_ptr<UIButton> button) { defaultButton_ = std::move(button); }
    void setBottomView(std::weak_ptr<UIView> view) { bottomView_ = std::move(view); }
    void setShadowView(std::weak_ptr<UIView> view) { shadowView_ = std::move(view); }
    void setCancelConstraint(std::weak_ptr<NSLayoutConstraint> constraint) { cancelConstraint_ = std::move(constraint); }

private:
    void setup();
    // The panel as high as the message needs (within the window, less 40 points above and below).
    void fitMessage();

    std::shared_ptr<UIView> bgView_;
    std::weak_ptr<UIView> popupView_;
    std::weak_ptr<UILabel> titleLabel_;
    std::weak_ptr<UIImageView> titleImageView_;
    std::weak_ptr<UILabel> messageLabel_;
    std::weak_ptr<UIButton> cancelButton_;
    std::weak_ptr<UIButton> defaultButton_;
    std::weak_ptr<UIView> bottomView_;
    std::weak_ptr<UIView> shadowView_;
    std::weak_ptr<NSLayoutConstraint> cancelConstraint_;
    std::function<void(long)> actionHandler_;
};
