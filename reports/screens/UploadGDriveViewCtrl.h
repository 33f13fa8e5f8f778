#pragma once
#include <memory>
#include <string>

#include "platform/ui/UIViewController.h"
#include "reports/ExportReportGenerator.h"
#include "reports/ReportQuery.h"
#include "reports/screens/CustomRangeView.h"
#include "reports/screens/ExportForms.h"
#include "reports/screens/ExportReportViewCtrlObserver.h"

class UILabel;
class UISegmentedControl;
class UITextView;

// The upload step the upload screen asks for.
class UploadGDriveViewCtrlObserver {
public:
    virtual ~UploadGDriveViewCtrlObserver() = default;
    virtual void notify() = 0;
};

// The Drive screen, pushed with the report's file type once the report files
// are written. How it would authorise and upload is left open; no web upload exists.
class GDriveViewController : public UIViewController {
public:
    void viewDidLoad() override;

    std::shared_ptr<UIView> popupView_;
    std::shared_ptr<UILabel> msgLbl_;
    std::string fileType_;
    std::shared_ptr<UITextView> output;
    bool isAuthorized = false;
};

// "Upload Reports": the export forms under a "Year" / "Custom Range" switch,
// whose button writes the report and pushes the Drive screen. It asks for no
// employee name and has no e-mail or share step.
class UploadGDriveViewCtrl : public UIViewController,
                             public CustomRangeViewObserver,
                             public ExportReportViewCtrlObserver,
                             public UploadGDriveViewCtrlObserver {
public:
    static constexpr const char* kUploadCaption = "Upload PDF / CSV Report to Google Drive";

    void viewDidLoad() override;
    void notify(const std::string& message) override;
    void notify() override;
    void dateSegmentTapped();
    void didSaveDateFrom(NSDate from, NSDate to) override;
    void didCancelBtnTapped() override;
    void showRange();
    void showYear();
    static double calculateTableWidth(const ReportQuery& query) { return ExportReportGenerator::calculateTableWidth(query); }
    void previewBtnTapped();
    void backButtonTapped();

    std::shared_ptr<ReportQuery> queryFilter_;
    std::shared_ptr<ExportReportGenerator> expRepGenerator_;
    std::shared_ptr<UISegmentedControl> dateSegmentCtrl_;
    std::shared_ptr<DateSegYearView> dateSegYearView_;
    std::shared_ptr<DateSegRangeView> dateSegRangeView_;
    std::weak_ptr<UploadGDriveViewCtrlObserver> observer_;

private:
    std::unique_ptr<ExportPeriodForms> forms_;
};
