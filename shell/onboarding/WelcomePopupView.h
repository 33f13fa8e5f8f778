#pragma once
#include <memory>
#include <string>

#include "platform/ui/UIView.h"

class UIButton;
class UIScrollView;

// The one-time welcome after a sign-up: two pages turned by Next, and Get
// Started, which slides the view down and away. Empty until shown. Whether
// it is still to be shown is kept under "kWelcomeScreenOnce" ("Yes"/"No").
class WelcomePopupView : public UIView {
    struct Token {};

public:
    static constexpr const char* kStatusKey = "kWelcomeScreenOnce";

    static std::shared_ptr<WelcomePopupView> create(CGRect frame);
    WelcomePopupView(Token, CGRect frame) : UIView(frame) {}

    // YES loads the pages into the view; NO removes the view.
    void showPopup(bool show);
    void nextBtnTapped();
    void getStartedBtnTapped();

    // The stored status, "No" (and stored so) when there is none yet.
    std::string getWelcomePopupViewStatus() const;
    void setWelcomePopupView(const std::string& status);

    std::shared_ptr<UIView> bgView_;
    std::weak_ptr<UIScrollView> scrollView_;
    std::weak_ptr<UIButton> nextBtn_, getStartedBtn_;
};
