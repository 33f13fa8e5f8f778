#pragma once
#include <memory>
#include <string>

#include "platform/foundation/NSDate.h"
#include "platform/ui/UIView.h"
#include "reports/ReportQuery.h"
#include "reports/screens/CustomRangeView.h"
#include "reports/screens/DateYearView.h"
#include "reports/screens/EmailReportButtonView.h"
#include "reports/screens/ExportTableView.h"

class UILabel;
class UISegmentedControl;

// The custom period on top of the range form: "dd-MMM-yyyy to dd-MMM-yyyy",
// empty until a range is chosen.
class DateRangeView : public UIView {
public:
    explicit DateRangeView(CGRect frame);
    void setDateFrom(NSDate from, NSDate to);
    std::shared_ptr<UILabel> dateLabel_;
};

// The year form of the export screens: the year stepper, the settings table and
// the send button. The stepper's years become the query's period.
class DateSegYearView : public UIView, public DateYearViewDelegate {
    struct Token {};

public:
    static std::shared_ptr<DateSegYearView> create(CGRect frame, const std::shared_ptr<ReportQuery>& query,
                                                   std::weak_ptr<ExportReportViewCtrlObserver> observer);
    DateSegYearView(Token, CGRect frame);

    void setExpReportData_(const std::shared_ptr<ReportQuery>& query);
    void setEmailReportButtonLabelText(const std::string& text);
    void updateYear();
    void didSelectedFromDate(NSDate from, NSDate to) override;

    std::shared_ptr<ReportQuery> expReportData_;
    std::shared_ptr<DateYearView> dateYearView_;
    std::shared_ptr<ExportTableView> expTableView_;
    std::shared_ptr<EmailReportButtonView> emailReportBtnView_;
};

// The range form: the chosen custom period, the settings table and the send button.
class DateSegRangeView : public UIView {
    struct Token {};

public:
    static std::shared_ptr<DateSegRangeView> create(CGRect frame, const std::shared_ptr<ReportQuery>& query,
                                                    std::weak_ptr<ExportReportViewCtrlObserver> observer);
    DateSegRangeView(Token, CGRect frame);

    void setExpReportData_(const std::shared_ptr<ReportQuery>& query);
    void setEmailReportButtonLabelText(const std::string& text);
    void setDateFrom(NSDate from, NSDate to);

    std::shared_ptr<ReportQuery> expReportData_;
    std::shared_ptr<DateRangeView> dateRangeView_;
    std::shared_ptr<ExportTableView> expTableView_;
    std::shared_ptr<EmailReportButtonView> emailReportBtnView_;
};

// The "Year" / "Custom Range" switch of the export screens with its two forms,
// all editing one query.
struct ExportPeriodForms {
    // Builds the switch ("Year" chosen, tinted light blue) and both forms (the
    // range form hidden) in `view`; `observer` hears the forms' send buttons.
    ExportPeriodForms(UIView& view, CGRect switchFrame, CGRect formFrame, const std::shared_ptr<ReportQuery>& query,
                      std::weak_ptr<ExportReportViewCtrlObserver> observer);

    // Shows the year form; with `reportYear` its stepper reports the year shown
    // again, so the query takes that year's period.
    void showYear(bool reportYear);
    void showRange();
    // A custom period: into the query and the range form, which is shown.
    void setRange(NSDate from, NSDate to);
    // The range picker over the key window, reporting to `observer`.
    static void openRangePicker(std::weak_ptr<CustomRangeViewObserver> observer);
    // Ends the editing of a name being typed, so it is in the query.
    void commitEditing();
    void setEmailReportButtonLabelText(const std::string& text);

    std::shared_ptr<ReportQuery> query;
    std::shared_ptr<UISegmentedControl> segments;
    std::shared_ptr<DateSegYearView> yearForm;
    std::shared_ptr<DateSegRangeView> rangeForm;
};
