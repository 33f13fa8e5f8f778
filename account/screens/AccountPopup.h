#pragma once
#include <memory>
#include <string>

#include "platform/ui/UIControl.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIView.h"

class ZVFIRAuthentication;
class ZVLoaderView;

// The frame the sign-in choosers and the e-mail popups share: a full-window
// view whose backdrop holds the card. It opens by raising the card into place
// while the backdrop darkens and closes by moving it down while the backdrop
// clears, then removes itself. A touch that begins on the backdrop itself
// closes it; every touch on the backdrop or the card also goes to bgViewTapped.
class AccountPopup : public UIView, public UIGestureRecognizerDelegate {
public:
    AccountPopup(CGRect frame, std::shared_ptr<ZVFIRAuthentication> auth);

    virtual void bgViewTapped() {}
    virtual void openInAnimation();
    virtual void closeView();
    void stopLoader();
    void startLoader();

    bool shouldReceiveTouch(const std::shared_ptr<UIGestureRecognizer>& recognizer,
                            const std::shared_ptr<UITouch>& touch) override;

    std::shared_ptr<UIView> bgView_;
    std::weak_ptr<UIView> popupView_;
    CGRect popupViewFrame_ = CGRectZero;
    std::shared_ptr<ZVLoaderView> loaderView_;
    std::shared_ptr<ZVFIRAuthentication> auth_;

protected:
    // Builds the backdrop and `card` (its height as laid out), centred
    // vertically 15 points from each side; adds the loader; opens.
    void build(const std::shared_ptr<UIView>& card);
    template <class T>
    std::weak_ptr<T> weakSelf() {
        return std::static_pointer_cast<T>(shared_from_this());
    }
    // Wires a control's tap to one of T's actions, holding the popup weakly.
    template <class T>
    auto wiring() {
        return [weak = weakSelf<T>()](UIControl& control, void (T::*action)()) {
            control.addTarget(UIControlEventTouchUpInside, [weak, action](const std::shared_ptr<UIControl>&) {
                if (auto popup = weak.lock()) (popup.get()->*action)();
            });
        };
    }

private:
    bool touchOnBackdrop_ = false;
};
