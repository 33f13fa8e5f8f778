/*
 * Builds the shared pieces of the report screens: lists, cards, labels, bar buttons and popup
 * title bars. No state is kept between calls. The view builders return new views that the caller
 * must place, add to its hierarchy and wire up, while the bar button functions attach their button
 * to the screen they are given. label() and the popup title bar take their font from avenir(), so
 * a change there reaches both.
 */
#include "reports/screens/ReportScreenStyle.h"

#include <cmath>

#include "platform/graphics/UIFont.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITableView.h"
#include "shell/controls/ZVBackButton.h"
#include "store/AppConstants.h"

std::shared_ptr<UIFont> ReportScreenStyle::avenir(CGFloat size) { return UIFont::fontWithName("Avenir-Medium", size); }

void ReportScreenStyle::setSoftShadow(UIView& view) {
    const auto& layer = view.layer();
    layer->setShadowColor(UIColor::blackColor());
    layer->setShadowOffset(CGSizeMake(0, 2));
    layer->setShadowRadius(3);
    layer->setShadowOpacity(0.07f);
}

std::shared_ptr<UITableView> ReportScreenStyle::insetGroupedTable(CGRect frame) {
    auto table = std::make_shared<UITableView>(frame, UITableViewStyleInsetGrouped);
    table->setBackgroundColor(UIColor::clearColor());
    setSoftShadow(*table);
    // The empty footer is what stops the table from drawing separator lines for unfilled rows
    // under the last one.
    table->setTableFooterView(std::make_shared<UIView>());
    table->setShowsVerticalScrollIndicator(false);
    return table;
}

std::shared_ptr<UIView> ReportScreenStyle::popupCard(CGRect frame, CGFloat cornerRadius, CGFloat shadowRadius) {
    auto card = std::make_shared<UIView>(frame);
    card->setBackgroundColor(AppConstants::app_background_color());
    card->setClipsToBounds(true);
    const auto& layer = card->layer();
    layer->setCornerRadius(cornerRadius);
    layer->setShadowColor(UIColor::blackColor());
    layer->setShadowOffset(CGSizeMake(0, 0.25));
    layer->setShadowRadius(shadowRadius);
    layer->setShadowOpacity(0.1f);
    return card;
}

std::shared_ptr<UILabel> ReportScreenStyle::label(CGRect frame, const std::string& text, CGFloat fontSize) {
    auto label = std::make_shared<UILabel>(frame);
    label->setText(text);
    label->setFont(avenir(fontSize));
    label->setBackgroundColor(UIColor::clearColor());
    return label;
}

// A screen outside a navigation controller gets the constant, so callers can do their layout sums
// without a null check.
CGFloat ReportScreenStyle::navigationBarHeight(const UIViewController& screen) {
    auto navigation = screen.navigationController();
    return navigation ? navigation->navigationBar()->frame().size.height : UINavigationBar::kHeight;
}

void ReportScreenStyle::addBackButton(UIViewController& screen, CGFloat width) {
    auto button = std::make_shared<ZVBackButton>(CGRectMake(0, 0, width, navigationBarHeight(screen)), "Back");
    // The screen owns the button through its navigation item, so a strong capture in the handler
    // would form a cycle and keep both alive. The screen must be owned by a shared_ptr; otherwise
    // the weak pointer is empty and a tap does nothing.
    std::weak_ptr<UIViewController> weak = screen.weak_from_this();
    button->addTarget(UIControlEventTouchUpInside, [weak](const std::shared_ptr<UIControl>&) {
        auto self = weak.lock();
        if (auto navigation = self ? self->navigationController() : nullptr) navigation->popViewControllerAnimated(true);
    });
    screen.navigationItem()->setLeftBarButtonItem(std::make_shared<UIBarButtonItem>(button));
}

void ReportScreenStyle::addRightTextButton(UIViewController& screen, const std::string& title, CGFloat width,
                                           std::function<void()> action) {
    auto button = std::make_shared<UIButton>(CGRectMake(0, 0, width, 50));
    button->setTitle(title, UIControlStateNormal);
    button->setTitleColor(AppConstants::app_theme_color(), UIControlStateNormal);
    // The button keeps the action for as long as it lives. An action that captures the screen
    // should hold it weakly, since the screen owns the button, and it must not be empty, because
    // calling an empty std::function throws.
    button->addTarget(UIControlEventTouchUpInside, [action = std::move(action)](const auto&) { action(); });
    screen.navigationItem()->setRightBarButtonItem(std::make_shared<UIBarButtonItem>(button));
}

ReportScreenStyle::TitleBar ReportScreenStyle::popupTitleBar(CGRect frame, CGFloat contentTop,
                                                             const std::string& title, const std::string& buttonTitle,
                                                             CGFloat buttonWidth, CGFloat buttonInset) {
    TitleBar parts;
    parts.bar = std::make_shared<UIView>(frame);
    parts.bar->setBackgroundColor(UIColor::whiteColor());
    const CGFloat width = frame.size.width;
    // The label spans the full width, so the title is centred on the bar itself and not on the
    // space beside the button.
    parts.title = label(CGRectMake(0, contentTop, width, 50), title, 18);
    parts.title->setTextAlignment(NSTextAlignment::Center);
    parts.title->setTextColor(AppConstants::app_navBar_title_color());
    parts.bar->addSubview(parts.title);
    // Placed from the right edge and rounded down to whole points: a width of 320.5 with a button
    // of 60 and an inset of 10 gives 250.5, so x is 250. The caller adds the tap target.
    parts.done = std::make_shared<UIButton>(
        CGRectMake(std::floor(width - buttonWidth - buttonInset), std::floor(contentTop), buttonWidth, 50));
    parts.done->setTitle(buttonTitle, UIControlStateNormal);
    parts.done->titleLabel()->setFont(avenir(18));
    parts.done->titleLabel()->setAdjustsFontSizeToFitWidth(true);
    parts.done->setTitleColor(AppConstants::app_navBar_title_color_highlight(), UIControlStateNormal);
    // The bar's one button is the popup's way out.
    parts.done->setAnswersEscape();
    parts.bar->addSubview(parts.done);
    return parts;
}
