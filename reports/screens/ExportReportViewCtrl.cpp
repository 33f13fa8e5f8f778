/*
 * Drives the export form from set-up to delivery. viewDidLoad makes sure there is a query and
 * hands the same object to the forms that generate later turns into a file. Preview runs generate
 * and pushes the preview screen; that screen answers through notify, which pops it, writes the
 * report afresh and passes the bytes to the mail composer or the share sheet. Both paths rely on
 * viewDidLoad having run, since the forms, the generator and the loader are built there.
 */
#include "reports/screens/ExportReportViewCtrl.h"

#include <filesystem>

#include "account/profile/UserProfileData.h"
#include "platform/cloud/FIRAnalytics.h"
#include "platform/foundation/Container.h"
#include "platform/share/UIActivityViewController.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UISegmentedControl.h"
#include "platform/ui/UITabBarController.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "reports/ReportYear.h"
#include "reports/screens/ReportScreenStyle.h"
#include "shell/media/ZVMailComposer.h"
#include "shell/popups/UIAlertControllerPrivate.h"
#include "store/AppConstants.h"
#include "store/ZVDateTimeUtils.h"
#include "store/logging/FileLogger.h"

namespace {
constexpr const char* kAppName = "Drivlo";

void log(const std::string& line) { FileLogger::instance().writeToTextFileWithText(line); }
}  // namespace

void ExportReportViewCtrl::viewDidLoad() {
    UIViewController::viewDidLoad();
    FIRAnalytics::logEventWithName("reports_export_pdf_csv_screen");
    setEdgesForExtendedLayout(UIRectEdgeNone);
    view()->setBackgroundColor(AppConstants::app_background_color());
    setTitle("Export Reports");
    // A query set before the view loads is kept; otherwise one is made from the current date and
    // the profile's name. Later code dereferences queryFilter_ unchecked, so this has to come
    // before the forms are built.
    if (!queryFilter_) queryFilter_ = newYearReportQuery(NSDate::date(), UserProfileData::instance()->name_);
    expRepGenerator_ = std::make_shared<ExportReportGenerator>();

    auto self = std::static_pointer_cast<ExportReportViewCtrl>(shared_from_this());
    // The closures below hold the screen weakly: the controls they sit in belong to the screen, so
    // a strong capture would keep it alive after it is popped.
    std::weak_ptr<ExportReportViewCtrl> weak = self;
    observer_ = self;
    const CGFloat width = AppConstants::appScreenWidth();
    // On a screen 375 wide, with a view 603 high and a tab bar of 49, the control spans x = 15 to
    // 360 and ends at y = 50, and the form gets 603 - 50 - 49 - 10 = 494 points of height.
    const CGRect switchFrame = CGRectMake(15, 20, width - 30, 30);
    const CGFloat top = CGRectGetMaxY(switchFrame);
    auto tabBar = tabBarController();
    const CGFloat tabBarHeight = tabBar ? tabBar->tabBar()->frame().size.height : 0;
    const CGRect formFrame = CGRectMake(0, top, width, view()->bounds().size.height - top - tabBarHeight - 10);
    forms_ = std::make_unique<ExportPeriodForms>(*view(), switchFrame, formFrame, queryFilter_, observer_);
    dateSegmentCtrl_ = forms_->segments;
    dateSegYearView_ = forms_->yearForm;
    dateSegRangeView_ = forms_->rangeForm;
    dateSegmentCtrl_->addTarget(UIControlEventValueChanged, [weak](const auto&) {
        if (auto screen = weak.lock()) screen->dateSegmentTapped();
    });
    // The recogniser takes every tap, so a tap on the chosen "Custom Range"
    // opens the range picker again, and one tap makes one call.
    auto segmentTap = std::make_shared<UITapGestureRecognizer>();
    segmentTap->addTarget([weak](const std::shared_ptr<UIGestureRecognizer>& recognizer) {
        auto screen = weak.lock();
        if (screen && recognizer->state() == UIGestureRecognizerStateEnded)
            screen->touched(recognizer->locationInView(screen->dateSegmentCtrl_).x);
    });
    dateSegmentCtrl_->addGestureRecognizer(segmentTap);

    ReportScreenStyle::addBackButton(*this, 100);
    ReportScreenStyle::addRightTextButton(*this, "Preview", 100, [weak] {
        if (auto screen = weak.lock()) screen->previewBtnTapped();
    });

    // Added last so that it lies over the forms. In a view of 375 by 603 its corner is at (142.5,
    // 256.5), which centres it.
    const CGSize size = view()->bounds().size;
    loaderView_ = ZVLoaderView::create(CGRectMake((size.width - 90) / 2, (size.height - 90) / 2, 90, 90));
    view()->addSubview(loaderView_);
    loaderView_->stopLoader();
}

void ExportReportViewCtrl::backButtonTapped() {
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void ExportReportViewCtrl::touched(CGFloat x) {
    const long segments = dateSegmentCtrl_->numberOfSegments();
    // The width is cut to whole points, so two segments on 345 points count as 172 each: x = 100
    // gives segment 0 and x = 200 gives 1. At x = 344.5 the division yields 2, which the min below
    // brings back to 1. A width of 0 leaves nothing to divide by and ends the call.
    const long segmentWidth = segments > 0 ? static_cast<long>(dateSegmentCtrl_->bounds().size.width / segments) : 0;
    if (segmentWidth <= 0) return;
    const long segment = std::min(static_cast<long>(x / segmentWidth), segments - 1);
    if (segment != dateSegmentCtrl_->selectedSegmentIndex()) dateSegmentCtrl_->setSelectedSegmentIndex(segment);
    dateSegmentTapped();
}

// The first segment switches the form at once. The other only opens the picker, whose answer comes
// back through didSaveDateFrom or didCancelBtnTapped.
void ExportReportViewCtrl::dateSegmentTapped() {
    if (dateSegmentCtrl_->selectedSegmentIndex() == 0)
        showYear();
    else
        ExportPeriodForms::openRangePicker(std::static_pointer_cast<ExportReportViewCtrl>(shared_from_this()));
}

void ExportReportViewCtrl::showYear() { forms_->showYear(true); }

void ExportReportViewCtrl::showRange() { forms_->showRange(); }

void ExportReportViewCtrl::didSaveDateFrom(NSDate from, NSDate to) { forms_->setRange(from, to); }

void ExportReportViewCtrl::didCancelBtnTapped() { dateSegmentCtrl_->setSelectedSegmentIndex(0); }

void ExportReportViewCtrl::previewBtnTapped() {
    loaderView_->startLoader();
    for (const auto& option : queryFilter_->reportOptionsArr_)
        log("Name: " + option->name_ + ", Selected: " + (option->isSelected_ ? "True" : "False"));
    // The report is written as set up; the preview shows that file.
    const bool written = generate(queryFilter_, queryFilter_->fileType_ == "PDF").has_value();
    // Stopped before the result is looked at, so a failed report does not leave the loader
    // running. generate has already shown the alert by then.
    loaderView_->stopLoader();
    if (!written) return;
    // Each preview gets a new controller, kept here so that notify can tell whether it is the top
    // screen. Its type and observer are set before the push because its view reads fileType_ while
    // loading.
    pdfPrevVc_ = std::make_shared<PDFPreviewViewController>();
    pdfPrevVc_->fileType_ = queryFilter_->fileType_ == "PDF" ? "PDF" : "CSV";
    pdfPrevVc_->observer_ = std::static_pointer_cast<ExportReportViewCtrl>(shared_from_this());
    if (auto navigation = navigationController()) navigation->pushViewController(pdfPrevVc_, true);
}

// Pops only when the preview is on top, so a request made from the form itself leaves the stack
// alone. Any message other than kExportEmail opens the share sheet.
void ExportReportViewCtrl::notify(const std::string& message) {
    auto navigation = navigationController();
    if (navigation && pdfPrevVc_ && navigation->topViewController() == pdfPrevVc_)
        navigation->popViewControllerAnimated(true);
    // A name still being typed counts: its editing ends before anything is checked.
    forms_->commitEditing();
    if (queryFilter_->emp_name_.empty()) {
        showEmployeeNameAlert();
        return;
    }
    // The bytes sent come from this run, not from the preview's, so a name committed just above is
    // in them.
    auto data = generate(queryFilter_, queryFilter_->fileType_ == "PDF");
    if (!data) return;
    if (message == kExportEmail)
        sendEmail(*data);
    else
        openShare(*data);
}

std::optional<Bytes> ExportReportViewCtrl::generate(const std::shared_ptr<ReportQuery>& query, bool pdf) {
    forms_->commitEditing();
    // A filled optional here is the reason for a failure, and an empty one means the report was
    // written. Reading the file back can fail separately. Either failure shows one alert, so
    // callers simply return.
    if (auto error = expRepGenerator_->generateReport(query)) {
        showFailureAlert(*error);
        return std::nullopt;
    }
    auto data = pdf ? expRepGenerator_->generatePDF() : expRepGenerator_->generateCSV();
    if (!data) showFailureAlert("the report file could not be read");
    return data;
}

void ExportReportViewCtrl::showEmployeeNameAlert() { showAlert(kEmployeeNameMessage); }

// The reason goes inside brackets in mid-sentence, so pass it without a capital or full stop, as
// in "the report file could not be read".
void ExportReportViewCtrl::showFailureAlert(const std::string& reason) {
    showAlert("The report could not be created (" + reason + "). Nothing was sent.");
}

void ExportReportViewCtrl::showAlert(const std::string& message) {
    auto alert = UIAlertController::alertControllerWithTitle("", message, UIAlertControllerStyleAlert);
    alert->addAction(UIAlertAction::actionWithTitle("Ok", UIAlertActionStyleCancel, nullptr));
    UIAlertControllerPrivate::show(alert, true);
}

std::string ExportReportViewCtrl::reportSubject() const {
    // A missing date becomes empty text, because an empty optional must not be dereferenced.
    auto day = [](const OptDate& date) { return date ? ZVDateTimeUtils::stringFromDate(*date) : std::string(); };
    return std::string(kAppName) + " Report - " + day(queryFilter_->fromDate_) + " to " + day(queryFilter_->toDate_);
}

void ExportReportViewCtrl::sendEmail(const Bytes& data) {
    auto composer =
        ZVMailComposer::initWithSubject(reportSubject(), "Report", "Send Report", {}, data, queryFilter_->fileType_);
    // Set before presenting, so that the outcome can reach didFinishWithResult.
    composer->mailComposeDelegate_ = std::static_pointer_cast<ExportReportViewCtrl>(shared_from_this());
    if (composer->canSendMail_) presenter()->presentViewController(composer, true, nullptr);
}

void ExportReportViewCtrl::openShare(const Bytes& data) {
    // The share sheet is given a file, not bytes, so the data is first copied to "Drivlo
    // Report.pdf" or, for any format but "PDF", "Drivlo Report.csv".
    const std::string name = std::string(kAppName) + (queryFilter_->fileType_ == "PDF" ? " Report.pdf" : " Report.csv");
    const std::string path = (Container::temporaryDirectory() / name).string();
    // The name is the same for every share of a format, and a share that is not completed leaves
    // its copy behind, so an older copy is cleared first.
    NSFileManager::removeItemAtPath(path);
    if (!NSFileManager::createFileAtPath(path, data)) {
        showFailureAlert("the copy to share could not be written");
        return;
    }
    auto sheet = std::make_shared<UIActivityViewController>(
        std::vector<UIActivityItem>{UIActivityItem::text("Reports"), UIActivityItem::fileURL(path)});
    sheet->setValue(reportSubject(), "subject");
    sheet->setExcludedActivityTypes(
        {UIActivityTypeAssignToContact, UIActivityTypeCopyToPasteboard, UIActivityTypeSaveToCameraRoll});
    // The path is captured by value because the handler runs after openShare has returned. An
    // uncompleted share with an activity type means one was picked but not carried through; an
    // empty type means none was picked.
    sheet->setCompletionWithItemsHandler([path](const std::string& activityType, bool completed) {
        if (completed) {
            log("Selected activity was performed.");
            if (NSFileManager::removeItemAtPath(path)) log("Error deleting file " + path);
        } else if (!activityType.empty()) {
            log("Activity was not performed.");
        } else {
            log("User dismissed the view controller without making a selection.");
        }
    });
    presenter()->presentViewController(sheet, true, nullptr);
}

std::shared_ptr<UIViewController> ExportReportViewCtrl::presenter() {
    // The stack stays in the window while the preview is being popped, this
    // screen's own view only once the pop has ended.
    if (auto navigation = navigationController()) return navigation;
    return shared_from_this();
}

void ExportReportViewCtrl::didFinishWithResult(const std::shared_ptr<NSError>& error) {
    if (error) log("Error: " + error->localizedDescription());
}
