#pragma once
#include <memory>

#include "platform/foundation/NSDate.h"
#include "platform/ui/UIView.h"

class UIButton;
class UILabel;

// Hears the year chosen in the year stepper, as its first and last day.
class DateYearViewDelegate {
public:
    virtual ~DateYearViewDelegate() = default;
    virtual void didSelectedFromDate(NSDate from, NSDate to) = 0;
};

// The year stepper of the export form: the year between a previous and a next
// button. Every step reports the year's 1 January and 31 December (00:00,
// local); the next button is off while the current year is shown, so the
// stepper never passes it. Backwards it has no limit.
class DateYearView : public UIView {
    struct Token {};

public:
    static std::shared_ptr<DateYearView> create(CGRect frame);
    DateYearView(Token, CGRect frame);

    void leftButtonTapped();
    void rightButtonTapped();
    // Reports the shown year again.
    void updateYear();
    void updateData();
    void checkRightBtnEnabled();

    OptDate selectedDate_;
    std::shared_ptr<UILabel> dateLabel_;
    std::shared_ptr<UIButton> leftButton_;
    std::shared_ptr<UIButton> rightButton_;
    std::weak_ptr<DateYearViewDelegate> delegate;

private:
    void build();
    void step(int years);
};
