#include "reports/screens/PDFPreviewViewController.h"

#include <algorithm>

#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITabBar.h"
#include "platform/ui/UITabBarController.h"
#include "platform/ui/UIWindow.h"
#include "platform/web/WKWebView.h"
#include "reports/screens/ReportScreenStyle.h"
#include "store/AppConstants.h"

bool PDFPreviewViewController::showsCsv() const { return fileType_ == "CSV"; }

void PDFPreviewViewController::viewDidLoad() {
    UIViewController::viewDidLoad();
    setEdgesForExtendedLayout(UIRectEdgeNone);
    view()->setBackgroundColor(AppConstants::app_background_color());
    setTitle(showsCsv() ? "CSV Report" : "PDF Report");
    if (auto navigation = navigationController()) {
        // The bar keeps its title font; only the colour changes, for this screen and those shown after it.
        NSAttributes title = navigation->navigationBar()->titleTextAttributes();
        title[NSForegroundColorAttributeName] = AppConstants::app_theme_color();
        navigation->navigationBar()->setTitleTextAttributes(title);
    }
    ReportScreenStyle::addBackButton(*this, 80);
    std::weak_ptr<PDFPreviewViewController> weak =
        std::static_pointer_cast<PDFPreviewViewController>(shared_from_this());
    auto email = std::make_shared<UIButton>(CGRectMake(0, 0, 80, 50));
    email->setTitle("Email", UIControlStateNormal);
    email->setTitleColor(AppConstants::app_theme_color(), UIControlStateNormal);
    email->addTarget(UIControlEventTouchUpInside, [weak](const auto&) {
        if (auto self = weak.lock()) self->emailBtnTapped();
    });
    emailItem_ = std::make_shared<UIBarButtonItem>(email);
    emailItem_->setEnabled(false);
    shareItem_ = std::make_shared<UIBarButtonItem>(UIBarButtonSystemItemAction, [weak] {
        if (auto self = weak.lock()) self->shareBtnTapped();
    });
    // From the right edge inward.
    navigationItem()->setRightBarButtonItems({emailItem_, shareItem_});
}

void PDFPreviewViewController::viewDidAppear(bool animated) {
    UIViewController::viewDidAppear(animated);
    if (!webView_) {
        webView_ = WKWebView::create(
            CGRectMake(0, 0, AppConstants::appScreenWidth(), view()->bounds().size.height));
        webView_->setBackgroundColor(AppConstants::app_background_color());
        view()->addSubview(webView_);
    }
    // As the platform's web view does, its scroll view keeps the document's
    // foot clear of what hides the view's foot: the tab bar lying over it, or
    // the window's edge where the view reaches past it (a page of the tablet's
    // column is set below the status bar at the column's full height).
    CGFloat visibleBottom = CGRectGetMaxY(view()->bounds());
    if (auto window = view()->window())
        visibleBottom = std::min(visibleBottom, CGRectGetMaxY(window->convertRect(window->bounds(), view())));
    if (auto tabs = tabBarController(); tabs && !tabs->tabBar()->isHidden()) {
        const CGRect bar = tabs->tabBar()->convertRect(tabs->tabBar()->bounds(), view());
        visibleBottom = std::min(visibleBottom, bar.origin.y);
    }
    const CGFloat covered = std::max<CGFloat>(0, CGRectGetMaxY(view()->bounds()) - visibleBottom);
    webView_->scrollView()->setContentInset(UIEdgeInsets{0, 0, covered, 0});
    webView_->loadFileURL(showsCsv() ? AppConstants::getCSVFileName() : AppConstants::getPDFFileName());
    for (const auto& child : webView_->scrollView()->subviews())
        if (std::dynamic_pointer_cast<UIImageView>(child)) child->setHidden(true);
    emailItem_->setEnabled(true);
}

void PDFPreviewViewController::backButtonTapped() {
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void PDFPreviewViewController::emailBtnTapped() {
    if (auto observer = observer_.lock()) observer->notify(ExportReportViewCtrlObserver::kExportEmail);
}

void PDFPreviewViewController::shareBtnTapped() {
    if (auto observer = observer_.lock()) observer->notify(ExportReportViewCtrlObserver::kExportShare);
}
