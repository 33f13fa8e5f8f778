/*
 * Assembles the two export forms and the switch above them around one shared ReportQuery. Each
 * form has a 50-point head, the stepper or the range text, and below it the table and send button
 * from addSettings(). The year form writes the stepper's dates into the query through
 * didSelectedFromDate(), while a custom range enters through setRange(). ExportPeriodForms owns
 * both forms and shows one at a time.
 */
#include "reports/screens/ExportForms.h"

#include "platform/ui/UILabel.h"
#include "platform/ui/UISegmentedControl.h"
#include "reports/screens/ReportScreenStyle.h"
#include "store/AppConstants.h"
#include "store/ZVDateTimeUtils.h"

namespace {
// The table and the send button, the same under both forms.
template <class Form>
void addSettings(Form& form, const std::shared_ptr<ReportQuery>& query,
                 std::weak_ptr<ExportReportViewCtrlObserver> observer) {
    // The head takes 0 to 50, the table 50 to 350 and the button 350 to 500, so a form needs a
    // height of 500 to show it all. The two forms have no common base for these fields; the
    // template relies on their equal names.
    const CGFloat w = form.bounds().size.width;
    form.expTableView_ = ExportTableView::create(CGRectMake(0, 50, w, 300));
    form.expTableView_->setExpReportData_(query);
    form.addSubview(form.expTableView_);
    form.emailReportBtnView_ = EmailReportButtonView::create(CGRectMake(0, 350, w, 150), std::move(observer));
    form.addSubview(form.emailReportBtnView_);
}
}  // namespace

DateRangeView::DateRangeView(CGRect frame) : UIView(frame) {
    dateLabel_ = ReportScreenStyle::label(CGRectMake(0, 10, frame.size.width, 30), "", 17);
    dateLabel_->setTextAlignment(NSTextAlignment::Center);
    dateLabel_->setTextColor(AppConstants::app_theme_color());
    addSubview(dateLabel_);
}

void DateRangeView::setDateFrom(NSDate from, NSDate to) {
    dateLabel_->setText(ZVDateTimeUtils::stringFromDate(from) + " to " + ZVDateTimeUtils::stringFromDate(to));
}

std::shared_ptr<DateSegYearView> DateSegYearView::create(CGRect frame, const std::shared_ptr<ReportQuery>& query,
                                                         std::weak_ptr<ExportReportViewCtrlObserver> observer) {
    auto form = std::make_shared<DateSegYearView>(Token{}, frame);
    form->expReportData_ = query;
    form->dateYearView_ = DateYearView::create(CGRectMake(15, 0, frame.size.width - 30, 50));
    // The form owns the stepper, and the stepper holds its delegate weakly, so no cycle arises.
    // The link needs a shared_ptr to the form and so cannot be made in the constructor.
    form->dateYearView_->delegate = form;
    form->addSubview(form->dateYearView_);
    addSettings(*form, query, std::move(observer));
    return form;
}

DateSegYearView::DateSegYearView(Token, CGRect frame) : UIView(frame) {}

// The form and its table must change query together; otherwise the stepper would write its dates
// into one query while the table edits another.
void DateSegYearView::setExpReportData_(const std::shared_ptr<ReportQuery>& query) {
    expReportData_ = query;
    expTableView_->setExpReportData_(query);
}

void DateSegYearView::setEmailReportButtonLabelText(const std::string& text) {
    emailReportBtnView_->setEmailReportButtonLabelText(text);
}

// The answer comes back through didSelectedFromDate(), which puts the shown year into the query.
void DateSegYearView::updateYear() { dateYearView_->updateYear(); }

void DateSegYearView::didSelectedFromDate(NSDate from, NSDate to) {
    // Without a query the stepper still changes its year, but the period is dropped.
    if (!expReportData_) return;
    expReportData_->fromDate_ = from;
    expReportData_->toDate_ = to;
}

std::shared_ptr<DateSegRangeView> DateSegRangeView::create(CGRect frame, const std::shared_ptr<ReportQuery>& query,
                                                           std::weak_ptr<ExportReportViewCtrlObserver> observer) {
    auto form = std::make_shared<DateSegRangeView>(Token{}, frame);
    form->expReportData_ = query;
    form->dateRangeView_ = std::make_shared<DateRangeView>(CGRectMake(15, 0, frame.size.width - 30, 50));
    form->addSubview(form->dateRangeView_);
    addSettings(*form, query, std::move(observer));
    return form;
}

DateSegRangeView::DateSegRangeView(Token, CGRect frame) : UIView(frame) {}

void DateSegRangeView::setExpReportData_(const std::shared_ptr<ReportQuery>& query) {
    expReportData_ = query;
    expTableView_->setExpReportData_(query);
}

void DateSegRangeView::setEmailReportButtonLabelText(const std::string& text) {
    emailReportBtnView_->setEmailReportButtonLabelText(text);
}

// Changes the text alone; the query's dates are written by ExportPeriodForms::setRange().
void DateSegRangeView::setDateFrom(NSDate from, NSDate to) { dateRangeView_->setDateFrom(from, to); }

ExportPeriodForms::ExportPeriodForms(UIView& view, CGRect switchFrame, CGRect formFrame,
                                     const std::shared_ptr<ReportQuery>& reportQuery,
                                     std::weak_ptr<ExportReportViewCtrlObserver> observer)
    : query(reportQuery) {
    segments = std::make_shared<UISegmentedControl>(std::vector<std::string>{"Year", "Custom Range"});
    segments->setFrame(switchFrame);
    segments->setTintColor(UIColor::colorWithRed(85.0 / 255, 190.0 / 255, 242.0 / 255, 1));
    // The chosen period in the application's colour, on the export and the upload screen alike.
    segments->setSelectedSegmentTintColor(AppConstants::app_theme_color());
    segments->setSelectedSegmentIndex(0);
    view.addSubview(segments);
    // Both forms take the same frame, so one has to be hidden. `observer` is copied into each, as
    // both send buttons report to it.
    yearForm = DateSegYearView::create(formFrame, query, observer);
    view.addSubview(yearForm);
    rangeForm = DateSegRangeView::create(formFrame, query, observer);
    rangeForm->setHidden(true);
    view.addSubview(rangeForm);
}

// The period is written before the tables are given the query again. With the stepper on 2024,
// `reportYear` replaces a custom range by 1 January to 31 December 2024; without it the query
// keeps its dates. The switch's selected segment is not touched here or in showRange().
void ExportPeriodForms::showYear(bool reportYear) {
    if (reportYear) yearForm->updateYear();
    yearForm->setExpReportData_(query);
    rangeForm->setExpReportData_(query);
    rangeForm->setHidden(true);
    yearForm->setHidden(false);
}

void ExportPeriodForms::showRange() {
    yearForm->setExpReportData_(query);
    rangeForm->setExpReportData_(query);
    yearForm->setHidden(true);
    rangeForm->setHidden(false);
}

// Needs a query that is not null. The dates and the text are set before the form is shown, so it
// appears with the new range.
void ExportPeriodForms::setRange(NSDate from, NSDate to) {
    query->fromDate_ = from;
    query->toDate_ = to;
    rangeForm->setDateFrom(from, to);
    showRange();
}

void ExportPeriodForms::openRangePicker(std::weak_ptr<CustomRangeViewObserver> observer) {
    auto window = AppConstants::keyWindow();
    // Without a key window there is nothing to put the picker on, and the call ends without
    // telling the observer.
    if (!window) return;
    // The picker starts on today's date in both rows, whatever period the query holds. Once added,
    // it is kept by the window and not by this struct.
    auto range = CustomRangeView::create(AppConstants::appPageFrame());
    range->delegate = std::move(observer);
    window->addSubview(range);
}

// Covers both forms, so a name typed in the form that is now hidden is taken over too.
void ExportPeriodForms::commitEditing() {
    yearForm->expTableView_->commitEditing();
    rangeForm->expTableView_->commitEditing();
}

void ExportPeriodForms::setEmailReportButtonLabelText(const std::string& text) {
    yearForm->setEmailReportButtonLabelText(text);
    rangeForm->setEmailReportButtonLabelText(text);
}
