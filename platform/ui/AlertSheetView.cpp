/*
 * Builds the boxes, labels and buttons once, then places them by hand on each layout pass. create
 * constructs the view and calls build, which sorts the buttons into listed_, in the order shown,
 * and, for a sheet, cancel_; the layouts and the lookups by title read those two rather than
 * buttons_. layoutTexts runs before the rows are placed, because the height it returns decides
 * where the list starts and how much room it has. Setting the frame or the sheet area lays
 * everything out again at once.
 */
#include "platform/ui/AlertSheetView.h"

#include <algorithm>

#include "platform/ui/TextMeasuring.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIColor.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScrollView.h"

namespace {
constexpr CGFloat kAlertWidth = 270;
constexpr CGFloat kAlertRow = 44;
constexpr CGFloat kSheetRow = 57;
constexpr CGFloat kSheetMargin = 8;
constexpr CGFloat kSheetBottom = 34;  // above the home indicator
constexpr CGFloat kCorner = 14;
constexpr CGFloat kHairline = 0.5;
constexpr CGFloat kTextInset = 16;

std::shared_ptr<UIColor> separatorColor() { return UIColor::colorWithWhite(0.8, 1); }
std::shared_ptr<UIColor> destructiveColor() { return UIColor::colorWithRed(1, 59.0 / 255, 48.0 / 255, 1); }

std::shared_ptr<UILabel> makeLabel(const std::string& text, CGFloat size, bool bold,
                                   std::shared_ptr<UIColor> color) {
    // An empty text makes no label at all, so title_ and message_ may be null and their users
    // check for that. It is also how layoutTexts knows that nothing stands above the buttons.
    if (text.empty()) return nullptr;
    auto label = std::make_shared<UILabel>();
    label->setText(text);
    label->setFont(TextMeasuring::systemFontOfSize(size, bold));
    label->setTextColor(std::move(color));
    label->setTextAlignment(NSTextAlignment::Center);
    label->setNumberOfLines(0);
    return label;
}
}  // namespace

AlertSheetView::AlertSheetView(Style style, std::vector<Button> buttons) : style_(style), buttons_(std::move(buttons)) {}

std::shared_ptr<AlertSheetView> AlertSheetView::create(Style style, std::string title, std::string message,
                                                       std::vector<Button> buttons) {
    auto view = std::make_shared<AlertSheetView>(style, std::move(buttons));
    view->build(title, message);
    return view;
}

void AlertSheetView::build(const std::string& title, const std::string& message) {
    setBackgroundColor(UIColor::colorWithWhite(0, 0.4));
    box_ = std::make_shared<UIView>();
    box_->setBackgroundColor(UIColor::whiteColor());
    box_->layer()->setCornerRadius(kCorner);
    // The buttons have square white backgrounds, which would cover the rounded corners if the box
    // did not clip them.
    box_->setClipsToBounds(true);
    addSubview(box_);

    const bool sheet = style_ == Style::ActionSheet;
    auto grey = UIColor::colorWithWhite(0.45, 1);
    title_ = makeLabel(title, sheet ? 13 : 17, true, sheet ? grey : UIColor::blackColor());
    message_ = makeLabel(message, 13, false, sheet ? grey : UIColor::blackColor());
    if (title_) box_->addSubview(title_);
    if (message_) box_->addSubview(message_);

    // The list's grey shows through the gaps between the buttons as hairlines.
    list_ = std::make_shared<UIScrollView>();
    list_->setBackgroundColor(separatorColor());
    list_->setShowsVerticalScrollIndicator(false);
    list_->setBounces(false);
    box_->addSubview(list_);

    for (const auto& button : buttons_) {
        // Only a sheet's first cancel button gets the separate box; a second one falls through and
        // is listed with the rest. In an alert cancel_ stays null.
        if (sheet && button.kind == Kind::Cancel && !cancel_) {
            cancel_ = makeButton(button);
            continue;
        }
        listed_.push_back(makeButton(button));
    }
    // An alert of two has its cancel button on the left, one of more at the bottom.
    if (!sheet) {
        auto cancel = std::find_if(buttons_.begin(), buttons_.end(), [](const Button& b) { return b.kind == Kind::Cancel; });
        if (cancel != buttons_.end()) {
            // An index into buttons_ also fits listed_ here, since an alert skips no button in the
            // loop above. Only the first cancel button is moved: OK, Cancel becomes Cancel, OK,
            // while Cancel, A, B becomes A, B, Cancel.
            auto index = cancel - buttons_.begin();
            auto moved = listed_[index];
            listed_.erase(listed_.begin() + index);
            if (listed_.size() == 1) listed_.insert(listed_.begin(), moved);
            else listed_.push_back(moved);
        }
    }
    for (const auto& button : listed_) list_->addSubview(button);
    if (cancel_) {
        cancelBox_ = std::make_shared<UIView>();
        cancelBox_->setBackgroundColor(UIColor::whiteColor());
        cancelBox_->layer()->setCornerRadius(kCorner);
        cancelBox_->setClipsToBounds(true);
        cancelBox_->addSubview(cancel_);
        addSubview(cancelBox_);
    }
    // The appearance goes on before the layout, so that a tint it sets is the one layoutSubviews
    // reads and gives to the buttons.
    appearance().applyTo(*this);
    layoutSubviews();
}

void AlertSheetView::setMessageAlignment(NSTextAlignment alignment) {
    if (message_) message_->setTextAlignment(alignment);
}

std::shared_ptr<UIButton> AlertSheetView::makeButton(const Button& button) {
    auto made = UIButton::buttonWithType(UIButtonTypeCustom);
    made->setTitle(button.title, UIControlStateNormal);
    made->setBackgroundColor(UIColor::whiteColor());
    // An alert's cancel button stays in regular weight unless it is preferred; a sheet's is bold
    // either way.
    const bool bold = button.preferred || (button.kind == Kind::Cancel && style_ == Style::ActionSheet);
    made->titleLabel()->setFont(TextMeasuring::systemFontOfSize(style_ == Style::ActionSheet ? 20 : 17, bold));
    made->setEnabled(button.enabled);
    // The keys of a sheet shown without an alert controller (the share sheet).
    made->setAnswersEscape(button.kind == Kind::Cancel);
    made->setAnswersReturn(button.preferred);
    if (button.kind == Kind::Destructive) made->setTitleColor(destructiveColor(), UIControlStateNormal);
    // Disabled has a colour of its own, which the tint written on each layout leaves alone because
    // that is set for the normal state only.
    made->setTitleColor(UIColor::colorWithWhite(0.6, 1), UIControlStateDisabled);
    // Holds the sheet's cancel button as well as the listed ones, so one loop in layoutSubviews
    // can tint them all and pass over the destructive ones, which keep their red.
    kinds_.emplace_back(made, button.kind);
    // The handler captures a copy of the callback, not the view or the Button reference, so it
    // depends on the lifetime of neither. An empty callback makes the tap do nothing.
    auto chosen = button.chosen;
    made->addTarget(UIControlEventTouchUpInside, [chosen](const auto&) {
        if (chosen) chosen();
    });
    return made;
}

std::shared_ptr<UIButton> AlertSheetView::buttonTitled(const std::string& title) const {
    // With repeated titles the sheet's cancel button wins, then the first in the order shown,
    // which for an alert may differ from the order given to create.
    if (cancel_ && cancel_->titleForState(UIControlStateNormal) == title) return cancel_;
    for (const auto& button : listed_)
        if (button->titleForState(UIControlStateNormal) == title) return button;
    return nullptr;
}

void AlertSheetView::setSheetArea(CGRect area) {
    // Kept for either style, but only layoutSheet reads it; an alert stays centred in the whole
    // bounds.
    sheetArea_ = area;
    layoutSubviews();
}

void AlertSheetView::scrollToButton(const std::string& title) {
    // The frames are in the list's content coordinates, so they can be passed on as they are,
    // provided a layout has run. The sheet's cancel button is not in the list, and its title
    // scrolls nothing.
    for (const auto& button : listed_)
        if (button->titleForState(UIControlStateNormal) == title) list_->scrollRectToVisible(button->frame(), false);
}

void AlertSheetView::setFrame(CGRect frame) {
    UIView::setFrame(frame);
    // Laid out at once: a touch may come before the screen is next drawn.
    layoutSubviews();
}

// The title and message at the top of the box, `width` wide; the height they take.
CGFloat AlertSheetView::layoutTexts(CGFloat width) {
    if (!title_ && !message_) return 0;
    const bool sheet = style_ == Style::ActionSheet;
    CGFloat y = sheet ? 14 : 20;
    // The box can be narrower than its two insets, or even have a negative width while the view
    // has no size, so the text width stops at 0.
    const CGFloat textWidth = std::max<CGFloat>(0, width - 2 * kTextInset);
    for (const auto& label : {title_, message_}) {
        if (!label) continue;
        CGSize size = label->sizeThatFits(CGSizeMake(textWidth, 0));
        label->setFrame(CGRectMake(kTextInset, y, textWidth, size.height));
        y += size.height + 4;
    }
    // Takes back the gap added after the last label, then adds the bottom margin. In an alert a
    // title 20 high and a message 16 high give 20 + 24 + 20 - 4 + 20 = 80.
    return y - 4 + (sheet ? 14 : 20);
}

void AlertSheetView::layoutSubviews() {
    // Buttons take the tint of the window they are shown in.
    auto tint = tintColor();
    for (const auto& [button, kind] : kinds_)
        if (kind != Kind::Destructive) button->setTitleColor(tint, UIControlStateNormal);
    if (style_ == Style::Alert) layoutAlert();
    else layoutSheet();
}

void AlertSheetView::layoutAlert() {
    const CGRect area = bounds();
    // Leaves at least 20 on each side: a view 300 wide gets a box of 260.
    const CGFloat width = std::min<CGFloat>(kAlertWidth, area.size.width - 40);
    const CGFloat texts = layoutTexts(width);
    const bool sideBySide = listed_.size() == 2;
    // Without texts the box starts with the buttons: no hairline above the first row.
    const CGFloat top = texts > 0 ? kHairline : 0;
    CGFloat listHeight = 0;
    if (sideBySide) {
        // The hairline between the two comes out of the width: at 270 each button is 134.75 wide
        // and the second starts at 135.25.
        const CGFloat half = (width - kHairline) / 2;
        listed_[0]->setFrame(CGRectMake(0, top, half, kAlertRow));
        listed_[1]->setFrame(CGRectMake(half + kHairline, top, width - half - kHairline, kAlertRow));
        listHeight = kAlertRow + top;
    } else {
        for (const auto& button : listed_) {
            const CGFloat gap = listHeight == 0 ? top : kHairline;
            button->setFrame(CGRectMake(0, listHeight + gap, width, kAlertRow));
            listHeight += kAlertRow + gap;
        }
    }
    // Keeps 40 free above and below the box, but always room for one row. In a view 400 high with
    // 80 of texts the room is 240: five rows (222.5) fit, six (267) scroll.
    const CGFloat room = std::max<CGFloat>(kAlertRow, area.size.height - 80 - texts);
    const CGFloat shown = std::min(listHeight, room);
    list_->setFrame(CGRectMake(0, texts, width, shown));
    // The content keeps the full height even when the frame is cut to the room; the difference is
    // what can be scrolled.
    list_->setContentSize(CGSizeMake(width, listHeight));
    const CGFloat height = texts + shown;
    box_->setFrame(CGRectMake((area.size.width - width) / 2, (area.size.height - height) / 2, width, height));
}

void AlertSheetView::layoutSheet() {
    const CGRect area = sheetArea_ ? *sheetArea_ : bounds();
    const CGFloat left = CGRectGetMinX(area) + kSheetMargin;
    const CGFloat width = std::max<CGFloat>(0, area.size.width - 2 * kSheetMargin);
    // Works upwards from the bottom edge. With an area from 0 to 800 the cancel box spans 709 to
    // 766, and the main box then ends at 701, one margin above it.
    CGFloat bottom = CGRectGetMaxY(area) - kSheetBottom;
    if (cancelBox_) {
        cancelBox_->setFrame(CGRectMake(left, bottom - kSheetRow, width, kSheetRow));
        cancel_->setFrame(CGRectMake(0, 0, width, kSheetRow));
        bottom -= kSheetRow + kSheetMargin;
    }
    const CGFloat texts = layoutTexts(width);
    CGFloat listHeight = 0;
    for (const auto& button : listed_) {
        // The first row's hairline is the line under the texts; without texts there is none.
        const CGFloat gap = (listHeight == 0 && texts == 0) ? 0 : kHairline;
        button->setFrame(CGRectMake(0, listHeight + gap, width, kSheetRow));
        listHeight += kSheetRow + gap;
    }
    // Leaves 60 free at the top of the area, but never less than one row for the list, so a very
    // low area lets the box reach beyond that limit.
    const CGFloat room = std::max<CGFloat>(kSheetRow, bottom - CGRectGetMinY(area) - 60 - texts);
    const CGFloat shown = std::min(listHeight, room);
    list_->setFrame(CGRectMake(0, texts, width, shown));
    list_->setContentSize(CGSizeMake(width, listHeight));
    const CGFloat height = texts + shown;
    box_->setFrame(CGRectMake(left, bottom - height, width, height));
    // A sheet with only a cancel button has neither texts nor rows, so its main box is empty. Set
    // on each pass, so the box returns once it has a height.
    box_->setHidden(height <= 0);
}
