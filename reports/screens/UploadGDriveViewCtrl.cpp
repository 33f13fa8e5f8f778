/*
 * Prepares a report for a chosen year or date range, then opens a second screen that names the
 * report file. The forms are given queryFilter_ and report back through notify(), which generates
 * the report from that same query and pushes the second screen only on success. The segment switch
 * leads to the year form or to the range picker, whose answer comes back through didSaveDateFrom()
 * or didCancelBtnTapped().
 */
#include "reports/screens/UploadGDriveViewCtrl.h"

#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UISegmentedControl.h"
#include "platform/ui/UITabBarController.h"
#include "platform/ui/UITextView.h"
#include "reports/PDFRenderer.h"
#include "reports/ReportYear.h"
#include "reports/screens/PDFPreviewViewController.h"
#include "reports/screens/ReportScreenStyle.h"
#include "store/AppConstants.h"
#include "store/logging/FileLogger.h"

// The message and file name are worked out once, here, so fileType_ has to be set before the view
// loads.
void GDriveViewController::viewDidLoad() {
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(AppConstants::app_background_color());
    setTitle("Google Drive");
    const CGFloat width = AppConstants::appScreenWidth();
    popupView_ = std::make_shared<UIView>(CGRectMake(20, 20, width - 40, 160));
    popupView_->setBackgroundColor(UIColor::whiteColor());
    popupView_->layer()->setCornerRadius(5);
    ReportScreenStyle::setSoftShadow(*popupView_);
    view()->addSubview(popupView_);
    msgLbl_ = ReportScreenStyle::label(CGRectMake(15, 10, width - 70, 60),
                                       "The " + fileType_ + " report is ready. Uploading to Google Drive is not available.",
                                       17);
    msgLbl_->setNumberOfLines(0);
    msgLbl_->setTextColor(AppConstants::app_tablecell_text_color());
    popupView_->addSubview(msgLbl_);
    output = std::make_shared<UITextView>(CGRectMake(15, 80, width - 70, 70));
    output->setEditable(false);
    // A type other than exactly "PDF" shows the CSV file name.
    output->setText(fileType_ == "PDF" ? AppConstants::getPDFFileName() : AppConstants::getCSVFileName());
    popupView_->addSubview(output);
    ReportScreenStyle::addBackButton(*this, 80);
}

void UploadGDriveViewCtrl::viewDidLoad() {
    UIViewController::viewDidLoad();
    setEdgesForExtendedLayout(UIRectEdgeNone);
    view()->setBackgroundColor(AppConstants::app_background_color());
    setTitle("Upload Reports");
    // A query set by the opener is kept; otherwise one is made here, before the table width and
    // the forms need it.
    if (!queryFilter_) queryFilter_ = newYearReportQuery(NSDate::date(), "");
    expRepGenerator_ = std::make_shared<ExportReportGenerator>();
    // The preview shows this empty report until one is generated.
    if (auto error = PDFRenderer().draw(nullptr, AppConstants::getPDFFileName(), calculateTableWidth(*queryFilter_)))
        FileLogger::instance().writeToTextFileWithText("Report not written: " + *error);

    auto self = std::static_pointer_cast<UploadGDriveViewCtrl>(shared_from_this());
    std::weak_ptr<UploadGDriveViewCtrl> weak = self;
    // The screen is its own observer; the member is weak, so the screen doesn't keep itself alive.
    observer_ = self;
    const CGFloat width = AppConstants::appScreenWidth();
    auto tabBar = tabBarController();
    const CGFloat tabBarHeight = tabBar ? tabBar->tabBar()->frame().size.height : 0;
    // The form fills the space under the segments, 10 points short of the tab bar: a view 700 high
    // with a bar of 49 gives it 591.
    const CGRect formFrame = CGRectMake(0, 50, width, view()->bounds().size.height - 50 - tabBarHeight - 10);
    std::weak_ptr<ExportReportViewCtrlObserver> formObserver = self;
    forms_ = std::make_unique<ExportPeriodForms>(*view(), CGRectMake(5, 20, width - 10, 30), formFrame, queryFilter_,
                                                 formObserver);
    dateSegmentCtrl_ = forms_->segments;
    dateSegYearView_ = forms_->yearForm;
    dateSegRangeView_ = forms_->rangeForm;
    forms_->setEmailReportButtonLabelText(kUploadCaption);
    dateSegmentCtrl_->addTarget(UIControlEventValueChanged, [weak](const auto&) {
        if (auto screen = weak.lock()) screen->dateSegmentTapped();
    });

    ReportScreenStyle::addBackButton(*this, 100);
    ReportScreenStyle::addRightTextButton(*this, "Preview", 100, [weak] {
        if (auto screen = weak.lock()) screen->previewBtnTapped();
    });
}

// The forms know the screen as an ExportReportViewCtrlObserver and reach this overload; the
// message isn't used, and both overloads end in the same step.
void UploadGDriveViewCtrl::notify(const std::string&) { notify(); }

// The forms commit their editing before the generator reads the query. A returned error is logged
// and the screen stays where it is, with nothing pushed.
void UploadGDriveViewCtrl::notify() {
    forms_->commitEditing();
    if (auto error = expRepGenerator_->generateReport(queryFilter_)) {
        FileLogger::instance().writeToTextFileWithText("Upload not prepared: " + *error);
        return;
    }
    auto drive = std::make_shared<GDriveViewController>();
    drive->fileType_ = queryFilter_->fileType_;
    if (auto navigation = navigationController()) navigation->pushViewController(drive, true);
}

// Segment 0 is the year form; the other segment only opens the picker, and the dates reach the
// forms once didSaveDateFrom() delivers them.
void UploadGDriveViewCtrl::dateSegmentTapped() {
    if (dateSegmentCtrl_->selectedSegmentIndex() == 0)
        showYear();
    else
        ExportPeriodForms::openRangePicker(std::static_pointer_cast<UploadGDriveViewCtrl>(shared_from_this()));
}

void UploadGDriveViewCtrl::didSaveDateFrom(NSDate from, NSDate to) { forms_->setRange(from, to); }

// The switch had already moved when the picker opened, so cancelling puts it back on the year
// segment.
void UploadGDriveViewCtrl::didCancelBtnTapped() { dateSegmentCtrl_->setSelectedSegmentIndex(0); }

void UploadGDriveViewCtrl::showRange() { forms_->showRange(); }

// The query keeps the dates set last: a custom range stays until the stepper is used.
void UploadGDriveViewCtrl::showYear() { forms_->showYear(false); }

void UploadGDriveViewCtrl::previewBtnTapped() {
    if (auto navigation = navigationController())
        navigation->pushViewController(std::make_shared<PDFPreviewViewController>(), true);
}

void UploadGDriveViewCtrl::backButtonTapped() {
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}
