/*
 * Builds the views of the date-and-time popup and hands them to the popup that owns them. The
 * registry is given build as a function; when run, it sizes a panel from the owner's area, stacks
 * the value rows, the picker and the buttons in it, and points the controls at the owner's
 * methods. The parts then go to the owner through connect, and the backdrop holding the panel is
 * returned as the root view.
 */
#include "shell/dates/DateNibs.h"

#include "platform/graphics/UIFont.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIDatePicker.h"
#include "platform/ui/UILabel.h"
#include "shell/dates/ZVDateSelectionView.h"
#include "store/AppConstants.h"

namespace {

constexpr CGFloat kRowHeight = 64;
constexpr CGFloat kPickerHeight = UIDatePicker::kHeight;
constexpr CGFloat kButtonHeight = 50;
// The three bands touch without gaps: rows from 0, picker from 64, buttons from 64 plus the picker
// height. A new band has to be added to this sum, or the panel clips it.
constexpr CGFloat kPanelHeight = kRowHeight + kPickerHeight + kButtonHeight;

std::shared_ptr<UILabel> label(CGRect frame, const std::string& text, CGFloat size,
                               const std::shared_ptr<UIColor>& color) {
    auto label = std::make_shared<UILabel>(frame);
    label->setText(text);
    label->setFont(UIFont::fontWithName("Avenir-Medium", size));
    label->setTextColor(color);
    label->setTextAlignment(NSTextAlignment::Center);
    return label;
}

// A row: its caption above the value it shows.
std::shared_ptr<UIView> row(CGRect frame, const std::string& caption, std::shared_ptr<UILabel>& value) {
    auto view = std::make_shared<UIView>(frame);
    view->addSubview(label(CGRectMake(0, 8, frame.size.width, 18), caption, 13, AppConstants::app_title_gray_color()));
    // The value label starts blank and goes back through the reference parameter, so the owner can
    // fill it later.
    value = label(CGRectMake(0, 26, frame.size.width, 30), "", 18, AppConstants::app_theme_color());
    view->addSubview(value);
    return view;
}

NibRegistry::Objects build(ZVDateSelectionView& owner) {
    // The backdrop over the whole window, the panel as wide as the opener's area allows.
    const CGRect whole = owner.bounds();
    const CGRect area = owner.area();
    auto backdrop = std::make_shared<UIView>(CGRectMake(0, 0, whole.size.width, whole.size.height));
    // Leaves 5.3% of the area's width for each side: an area 375 wide gives 375 - 39.75 = 335.25.
    const CGFloat width = area.size.width - 2 * 0.053 * area.size.width;
    auto panel = std::make_shared<UIView>(CGRectMake(0, 0, width, kPanelHeight));
    panel->setBackgroundColor(UIColor::whiteColor());
    panel->layer()->setCornerRadius(10);
    // Without clipping, the square corners of the rows and buttons could show past the rounded
    // panel.
    panel->setClipsToBounds(true);
    backdrop->addSubview(panel);

    std::shared_ptr<UILabel> dateValue, timeValue;
    auto dateRow = row(CGRectMake(0, 0, width / 2, kRowHeight), "Date", dateValue);
    auto timeRow = row(CGRectMake(width / 2, 0, width / 2, kRowHeight), "Time", timeValue);
    panel->addSubview(dateRow);
    panel->addSubview(timeRow);
    // Takes the last point of the row band (y = 63), since the picker starts at 64, and is added
    // after the rows so that it is drawn over them.
    auto rule = std::make_shared<UIView>(CGRectMake(0, kRowHeight - 1, width, 1));
    rule->setBackgroundColor(AppConstants::app_seperator_color());
    panel->addSubview(rule);

    auto picker = std::make_shared<UIDatePicker>(CGRectMake(0, kRowHeight, width, kPickerHeight));
    panel->addSubview(picker);
    // shared_from_this throws unless a shared_ptr already owns the popup, so build cannot run from
    // its constructor.
    std::weak_ptr<ZVDateSelectionView> weak = std::static_pointer_cast<ZVDateSelectionView>(owner.shared_from_this());
    picker->addTarget(UIControlEventValueChanged, [weak](const std::shared_ptr<UIControl>& sender) {
        if (auto popup = weak.lock()) popup->datePickerValueChanged(std::dynamic_pointer_cast<UIDatePicker>(sender));
    });

    const CGFloat buttonTop = kRowHeight + kPickerHeight;
    auto buttonRule = std::make_shared<UIView>(CGRectMake(0, buttonTop, width, 1));
    buttonRule->setBackgroundColor(AppConstants::app_seperator_color());
    panel->addSubview(buttonRule);
    // Captures panel by reference, which holds because the lambda is used only before build
    // returns.
    auto makeButton = [&](CGRect frame, const std::string& title) {
        auto button = std::make_shared<UIButton>(frame);
        button->setTitle(title, UIControlStateNormal);
        button->titleLabel()->setFont(UIFont::fontWithName("Avenir-Medium", 18));
        button->setTitleColor(AppConstants::app_theme_color(), UIControlStateNormal);
        panel->addSubview(button);
        return button;
    };
    auto cancel = makeButton(CGRectMake(0, buttonTop, width / 2, kButtonHeight), "Cancel");
    cancel->setAnswersEscape();
    auto save = makeButton(CGRectMake(width / 2, buttonTop, width / 2, kButtonHeight), "Save");
    // The button handlers hold the popup weakly, so a button kept by the popup does not keep the
    // popup alive in turn.
    cancel->addTarget(UIControlEventTouchUpInside, [weak](const auto&) {
        if (auto popup = weak.lock()) popup->cancelButonTapped();
    });
    save->addTarget(UIControlEventTouchUpInside, [weak](const auto&) {
        if (auto popup = weak.lock()) popup->saveButtonTapped();
    });

    // The parts are matched by position. The two value labels share a type, as do the two buttons,
    // so a swapped pair would still compile; save comes before cancel here although it was made
    // second.
    owner.connect({panel, dateRow, timeRow, dateValue, timeValue, picker, save, cancel});
    return {backdrop};
}

}  // namespace

void registerZVDateSelectionViewNib() {
    // Registers the function and not finished views, because the sizes depend on the bounds and
    // area of a particular owner.
    NibRegistry::registerNib<ZVDateSelectionView>("ZVDateSelectionView", build);
}
