#pragma once
#include <memory>
#include <string>

#include "platform/ui/UIViewController.h"
#include "reports/screens/ExportReportViewCtrlObserver.h"

class UIBarButtonItem;
class WKWebView;

// "PDF Report": the report PDF file shown in a web view, every page zoomed to
// the width, with "Email" and the share item, which ask the observer for
// "kExportEmail" and "kExportShare". A report set up as CSV shows the CSV
// file as text, titled "CSV Report".
class PDFPreviewViewController : public UIViewController {
public:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void backButtonTapped();
    void emailBtnTapped();
    void shareBtnTapped();

    // "PDF" or "CSV": the report file shown; set before the screen loads.
    std::string fileType_ = "PDF";
    // Held weakly: the observer is the screen that pushed the preview.
    std::weak_ptr<ExportReportViewCtrlObserver> observer_;
    std::shared_ptr<WKWebView> webView_;
    std::shared_ptr<UIBarButtonItem> emailItem_;
    std::shared_ptr<UIBarButtonItem> shareItem_;

private:
    bool showsCsv() const;
};
