#pragma once
#include <memory>
#include <string>

#include "platform/ui/UIView.h"
#include "reports/screens/ExportReportViewCtrlObserver.h"

class UIButton;
class UILabel;

// The large send button under the export forms, with its caption; a tap asks
// the observer for "kExportEmail".
class EmailReportButtonView : public UIView {
    struct Token {};

public:
    static std::shared_ptr<EmailReportButtonView> create(CGRect frame,
                                                         std::weak_ptr<ExportReportViewCtrlObserver> observer);
    EmailReportButtonView(Token, CGRect frame);

    void setEmailReportButtonLabelText(const std::string& text);
    void generateBtnTapped();

    std::shared_ptr<UIButton> button_;
    std::shared_ptr<UILabel> addExpenseLbl_;
    // Held weakly: the observer is the screen that owns this button.
    std::weak_ptr<ExportReportViewCtrlObserver> observer_;
};
