#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/NSParagraphStyle.h"
#include "platform/ui/UIAppearance.h"
#include "platform/ui/UIView.h"

class UIButton;
class UILabel;
class UIScrollView;

// What a system alert or action sheet shows, drawn over a dimmed screen that
// takes every touch outside it. An alert is a rounded box in the middle: its
// title, its message and its buttons, side by side for two, else stacked. An
// action sheet sits at the bottom: title and message over its buttons, with
// the cancel button in a box of its own below (its buttons scroll when they
// do not fit). A button runs its `chosen` when tapped. Buttons take the
// view's tint (the window's unless the appearance proxy sets one).
class AlertSheetView : public UIView {
public:
    static UIAppearance<AlertSheetView>& appearance() { return UIAppearance<AlertSheetView>::shared(); }

    enum class Style { Alert, ActionSheet };
    enum class Kind { Default, Cancel, Destructive };
    struct Button {
        std::string title;
        Kind kind = Kind::Default;
        bool preferred = false;  // set in bold
        bool enabled = true;
        std::function<void()> chosen;
    };

    static std::shared_ptr<AlertSheetView> create(Style style, std::string title, std::string message,
                                                  std::vector<Button> buttons);
    // Use create (the parts go in once the view is owned).
    AlertSheetView(Style style, std::vector<Button> buttons);

    // The button titled `title`, or nullptr.
    std::shared_ptr<UIButton> buttonTitled(const std::string& title) const;
    // The box the alert or the sheet is drawn in (the cancel box not included).
    const std::shared_ptr<UIView>& box() const { return box_; }
    // The part of the view an action sheet lies in, in the view's coordinates:
    // all of it unless set (a tablet's page puts its sheets on its own column).
    // The dimmed ground still covers the whole view.
    void setSheetArea(CGRect area);
    // How the message's lines are aligned (centred unless set).
    void setMessageAlignment(NSTextAlignment alignment);
    // Scrolls the sheet's buttons so the one titled `title` is in view.
    void scrollToButton(const std::string& title);

    void setFrame(CGRect frame) override;
    void layoutSubviews() override;

private:
    void build(const std::string& title, const std::string& message);
    std::shared_ptr<UIButton> makeButton(const Button& button);
    CGFloat layoutTexts(CGFloat width);
    void layoutAlert();
    void layoutSheet();

    Style style_;
    std::shared_ptr<UIView> box_;
    std::shared_ptr<UILabel> title_;
    std::shared_ptr<UILabel> message_;
    std::shared_ptr<UIScrollView> list_;  // the buttons (not the sheet's cancel)
    std::vector<std::shared_ptr<UIButton>> listed_;
    std::shared_ptr<UIView> cancelBox_;
    std::shared_ptr<UIButton> cancel_;
    std::vector<Button> buttons_;
    std::vector<std::pair<std::shared_ptr<UIButton>, Kind>> kinds_;
    std::optional<CGRect> sheetArea_;
};
