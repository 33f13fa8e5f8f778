#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/NSFileManager.h"
#include "platform/ui/UIViewController.h"
#include "reports/ExportReportGenerator.h"
#include "reports/ReportQuery.h"
#include "reports/screens/CustomRangeView.h"
#include "reports/screens/ExportForms.h"
#include "reports/screens/ExportReportViewCtrlObserver.h"
#include "reports/screens/PDFPreviewViewController.h"
#include "shell/loaders/ZVLoaderView.h"
#include "shell/media/ZVMailComposerDelegate.h"

class UISegmentedControl;

// "Export Reports": the user sets up a mileage and expense report over a year
// or a custom range, previews it, and sends it by e-mail or through the share
// sheet. A report that cannot be generated is announced and handed to no one.
class ExportReportViewCtrl : public UIViewController,
                             public CustomRangeViewObserver,
                             public ExportReportViewCtrlObserver,
                             public ZVMailComposerDelegate {
public:
    static constexpr const char* kEmployeeNameMessage = "Enter employee name to generate email";

    void viewDidLoad() override;

    void previewBtnTapped();
    void backButtonTapped();
    void dateSegmentTapped();
    // A tap on the segmented control at `x` in its coordinates.
    void touched(CGFloat x);
    void didSaveDateFrom(NSDate from, NSDate to) override;
    void didCancelBtnTapped() override;
    void showYear();
    void showRange();
    void notify(const std::string& message) override;
    void showEmployeeNameAlert();
    void sendEmail(const Bytes& data);
    void openShare(const Bytes& data);
    void didFinishWithResult(const std::shared_ptr<NSError>& error) override;

    // "Drivlo Report - <from> to <to>".
    std::string reportSubject() const;

    std::shared_ptr<UISegmentedControl> dateSegmentCtrl_;
    std::shared_ptr<DateSegYearView> dateSegYearView_;
    std::shared_ptr<DateSegRangeView> dateSegRangeView_;
    std::shared_ptr<ExportReportGenerator> expRepGenerator_;
    std::shared_ptr<PDFPreviewViewController> pdfPrevVc_;
    std::shared_ptr<ZVLoaderView> loaderView_;
    std::shared_ptr<ReportQuery> queryFilter_;
    std::weak_ptr<ExportReportViewCtrlObserver> observer_;

private:
    std::unique_ptr<ExportPeriodForms> forms_;
    // The name being typed goes into the query first; then the report of the
    // query's format is written and read back. Nothing, after an alert, when
    // it could not be.
    std::optional<Bytes> generate(const std::shared_ptr<ReportQuery>& query, bool pdf);
    void showFailureAlert(const std::string& reason);
    void showAlert(const std::string& message);
    // Where the composer and the share sheet are presented from.
    std::shared_ptr<UIViewController> presenter();
};
