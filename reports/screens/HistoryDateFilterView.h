#pragma once
#include <memory>
#include <string>

#include "platform/foundation/NSDate.h"
#include "platform/ui/UIView.h"
#include "reports/ReportPeriodKind.h"

class UIButton;
class UILabel;

// Hears the period navigator: a tap on its date, and every arrow step.
class HistoryReorderViewDelegate {
public:
    virtual ~HistoryReorderViewDelegate() = default;
    virtual void didDateTapped() = 0;
    virtual void didDateChanged(NSDate date) = 0;
};

// A strip with a previous arrow, the period's date and a next arrow. It steps
// one day, month or year per tap and never past the current period (the next
// arrow is off while the current one is shown); backwards there is no limit.
class HistoryDateFilterView : public UIView {
    struct Token {};

public:
    static std::shared_ptr<HistoryDateFilterView> create(CGRect frame);
    HistoryDateFilterView(Token, CGRect frame);

    void setFilterType(const std::string& filterType);
    std::shared_ptr<HistoryReorderViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate_(std::weak_ptr<HistoryReorderViewDelegate> delegate) { delegate_ = std::move(delegate); }

    void leftButtonTapped();
    void rightButtonTapped();
    void dateLabelTapped();
    void checkRightBtnEnabled();
    void updateLabel();

    NSDate selectedDate_;
    std::string filterType_;
    std::shared_ptr<UILabel> dateLabel_;
    std::shared_ptr<UIButton> leftButton_;
    std::shared_ptr<UIButton> rightButton_;

private:
    void build();
    void step(int n);
    std::weak_ptr<HistoryReorderViewDelegate> delegate_;
};
