#pragma once
#include <memory>

#include "platform/ui/UIViewController.h"
#include "reports/screens/ExportReportViewCtrlObserver.h"

class UIBarButtonItem;
class WKWebView;

// "PDF Report": the report PDF file shown in a web view, with "Email" and the
// share item, which ask the observer for "kExportEmail" and "kExportShare".
class PDFPreviewViewController : public UIViewController {
public:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void backButtonTapped();
    void emailBtnTapped();
    void shareBtnTapped();

    // Held weakly: the observer is the screen that pushed the preview.
    std::weak_ptr<ExportReportViewCtrlObserver> observer_;
    std::shared_ptr<WKWebView> webView_;
    std::shared_ptr<UIBarButtonItem> emailItem_;
    std::shared_ptr<UIBarButtonItem> shareItem_;
};
