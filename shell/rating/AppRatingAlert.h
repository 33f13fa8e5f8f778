#pragma once
#include <memory>

#include "platform/ui/UIView.h"

class UIButton;

// The application's own rating popup: "Rate it" asks for a store review,
// "Not now" closes; either way it is not offered again.
class AppRatingAlertView : public UIView {
    struct Token {};

public:
    static std::shared_ptr<AppRatingAlertView> create(CGRect frame);
    AppRatingAlertView(Token, CGRect frame);

    void rateItBtnTapped();
    void notNowBtnTapped();
    void openInAnimation();
    void closeView();

    const std::shared_ptr<UIView>& popupView() const { return popupView_; }
    const std::shared_ptr<UIButton>& rateItBtn() const { return rateItBtn_; }
    const std::shared_ptr<UIButton>& notNowBtn() const { return notNowBtn_; }

private:
    void build();

    std::shared_ptr<UIView> bgView_;
    std::shared_ptr<UIView> popupView_;
    std::shared_ptr<UIButton> rateItBtn_;
    std::shared_ptr<UIButton> notNowBtn_;
};

// Whether a reminder of the rating popup is due.
class AppRatingAlert {
public:
    static AppRatingAlert& instance();
    // Uses up the first reminder not fired yet when it is due.
    bool canShowAppRatingAlert();
    std::shared_ptr<AppRatingAlertView> showPopup();
};

// Shows the rating popup when the user has not declined it and a reminder is due.
class AlertServices {
public:
    static constexpr double kReminderDelay = 5.0;
    void reminderAlert();
    void showAppRatingAlert();
};
