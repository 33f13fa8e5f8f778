#pragma once
#include <memory>

#include "platform/ui/UIView.h"

class UIButton;
class UIImageView;
class UILabel;

class DeleteAccountViewDelegate {
public:
    virtual ~DeleteAccountViewDelegate() = default;
    virtual void didExitButtonTapped() = 0;
};

// The full-window farewell after an account-removal request. Its exit button
// tells the delegate 0.2 s after the tap and closes the view 2 s after it.
class DeleteAccountView : public UIView {
    struct Token {};

public:
    // `removed`: the account is already gone, rather than due within 7 days.
    static std::shared_ptr<DeleteAccountView> create(CGRect frame, std::weak_ptr<DeleteAccountViewDelegate> delegate,
                                                     bool removed = false);
    DeleteAccountView(Token, CGRect frame);

    void exitButtonTapped();
    void openInAnimation();
    void closeInAnimation();

    std::shared_ptr<UIView> bgView_;
    std::weak_ptr<UIImageView> imageView_;
    std::weak_ptr<UIView> gradientView_;
    std::weak_ptr<UILabel> messageLabel_;
    std::weak_ptr<UIButton> exitButton_;
    std::weak_ptr<DeleteAccountViewDelegate> delegate_;

private:
    void build(bool removed);
};
