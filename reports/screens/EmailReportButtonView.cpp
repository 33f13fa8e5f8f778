/*
 * Builds a centred image button with a caption below it and turns a tap into one notification to
 * the observer. The caption can be replaced later; the notification stays the same.
 */
#include "reports/screens/EmailReportButtonView.h"

#include "platform/graphics/UIImage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "reports/screens/ReportScreenStyle.h"
#include "store/AppConstants.h"

std::shared_ptr<EmailReportButtonView> EmailReportButtonView::create(
    CGRect frame, std::weak_ptr<ExportReportViewCtrlObserver> observer) {
    auto view = std::make_shared<EmailReportButtonView>(Token{}, frame);
    view->observer_ = std::move(observer);
    const CGFloat w = frame.size.width;
    // Half of the width left over goes on each side: a frame 375 wide puts the button at x 122.5.
    view->button_ = std::make_shared<UIButton>(CGRectMake((w - 130) / 2, 20, 130, 130));
    view->button_->setImage(UIImage::imageNamed("send_email"), UIControlStateNormal);
    // The view owns the button and the button keeps the handler, so a strong pointer here would
    // keep the view alive for good.
    std::weak_ptr<EmailReportButtonView> weak = view;
    view->button_->addTarget(UIControlEventTouchUpInside, [weak](const auto&) {
        if (auto self = weak.lock()) self->generateBtnTapped();
    });
    view->addSubview(view->button_);
    view->addExpenseLbl_ =
        ReportScreenStyle::label(CGRectMake(15, 130, w - 30, 20), "Send PDF / CSV Report via Email", 15);
    view->addExpenseLbl_->setTextAlignment(NSTextAlignment::Center);
    view->addExpenseLbl_->setTextColor(AppConstants::app_tablecell_text_color());
    view->addSubview(view->addExpenseLbl_);
    return view;
}

EmailReportButtonView::EmailReportButtonView(Token, CGRect frame) : UIView(frame) {}

void EmailReportButtonView::setEmailReportButtonLabelText(const std::string& text) { addExpenseLbl_->setText(text); }

void EmailReportButtonView::generateBtnTapped() {
    // With the observer gone, a tap does nothing.
    if (auto observer = observer_.lock()) observer->notify(ExportReportViewCtrlObserver::kExportEmail);
}
