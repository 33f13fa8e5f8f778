/*
 * Makes ready-styled labels, buttons, bars, tables and hints, and applies card, list, arrow and
 * shadow styling to views passed in. The functions keep no state between calls. Those that make a
 * view mostly leave placing it to the caller, while addRightArrow adds its own to the cell. Larger
 * pieces are built from smaller ones: titleBar, addButton and emptyHint start from label, and
 * settingsList from styleList.
 */
#include "catalog/screens/CatalogLook.h"

#include "platform/graphics/UIFont.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIToolbar.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITableViewCell.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITabBarController.h"
#include "shell/controls/ZVBackButton.h"
#include "shell/controls/ZVShadowTableViewCell.h"
#include "shell/popups/UIAlertControllerPrivate.h"
#include "store/AppConstants.h"

namespace CatalogLook {

std::shared_ptr<UIFont> avenirMedium(CGFloat size) { return UIFont::fontWithName("Avenir-Medium", size); }
std::shared_ptr<UIFont> avenirHeavy(CGFloat size) { return UIFont::fontWithName("Avenir-Heavy", size); }

// The clear background lets the parent show through, so a fill belongs on the parent, as titleBar
// does with white.
std::shared_ptr<UILabel> label(CGRect frame, const std::string& text, const std::shared_ptr<UIFont>& font,
                               const std::shared_ptr<UIColor>& color, NSTextAlignment alignment) {
    auto made = std::make_shared<UILabel>(frame);
    made->setText(text);
    made->setFont(font);
    made->setTextColor(color);
    made->setTextAlignment(alignment);
    made->setBackgroundColor(UIColor::clearColor());
    return made;
}

std::shared_ptr<UIButton> barButton(CGRect frame, const std::string& title) {
    auto button = std::make_shared<UIButton>(frame);
    button->setTitle(title, UIControlStateNormal);
    button->setTitleColor(AppConstants::app_navBar_title_color_highlight(), UIControlStateNormal);
    button->titleLabel()->setFont(avenirMedium(18));
    button->titleLabel()->setAdjustsFontSizeToFitWidth(true);
    return button;
}

// titleFrame is in the bar's own coordinates. The bar holds no buttons; the caller lays them over
// it, as ExpCategoryView does with Done.
std::shared_ptr<UIView> titleBar(CGRect frame, CGRect titleFrame, const std::string& title,
                                 const std::shared_ptr<UIFont>& font) {
    auto bar = std::make_shared<UIView>(frame);
    bar->setBackgroundColor(UIColor::whiteColor());
    auto text = label(titleFrame, title, font, AppConstants::app_navBar_title_color(), NSTextAlignment::Center);
    text->setAdjustsFontSizeToFitWidth(true);
    bar->addSubview(text);
    return bar;
}

void styleCard(UIView& card) {
    card.setBackgroundColor(AppConstants::app_background_color());
    card.setClipsToBounds(true);
    const auto& layer = card.layer();
    layer->setCornerRadius(5);
    layer->setShadowColor(UIColor::blackColor());
    layer->setShadowOffset(CGSizeMake(0, 0.25));
    layer->setShadowRadius(0.25);
    layer->setShadowOpacity(0.1f);
}

void styleList(UITableView& table) {
    table.setBackgroundColor(UIColor::clearColor());
    const auto& layer = table.layer();
    layer->setShadowColor(UIColor::blackColor());
    layer->setShadowOffset(CGSizeMake(0, 2));
    layer->setShadowRadius(3);
    layer->setShadowOpacity(0.07f);
    // With a zero-size footer the table draws no separators for empty rows below the last real
    // one.
    table.setTableFooterView(std::make_shared<UIView>(CGRectZero));
}

std::shared_ptr<UITableView> settingsList(CGRect frame, const std::shared_ptr<UITableViewDataSource>& dataSource,
                                          const std::shared_ptr<UITableViewDelegate>& delegate) {
    auto table = std::make_shared<UITableView>(frame, UITableViewStyleInsetGrouped);
    styleList(*table);
    // addRightArrow centres its arrow in this same height of 50, so change the two together.
    table->setRowHeight(50);
    table->setDataSource(dataSource);
    table->setDelegate(delegate);
    return table;
}

// Reads the live bar when the screen is in a navigation stack, so the answer can differ before and
// after the screen is pushed.
CGFloat navigationBarHeight(const UIViewController& screen) {
    auto stack = screen.navigationController();
    return stack ? stack->navigationBar()->frame().size.height : UINavigationBar::kHeight;
}

CGFloat tabBarHeight(const UIViewController& screen) {
    auto tabs = screen.tabBarController();
    return tabs ? tabs->tabBar()->frame().size.height : 49;
}

// The default caption leaves 5 points at each side and 10 below in a 150 x 120 button; a button of
// another size needs the overload that takes captionFrame.
std::shared_ptr<UIButton> addButton(CGRect frame, const std::string& caption) {
    return addButton(frame, caption, CGRectMake(5, 90, 140, 20));
}

std::shared_ptr<UIButton> addButton(CGRect frame, const std::string& caption, CGRect captionFrame) {
    auto button = std::make_shared<UIButton>(frame);
    button->setImage(UIImage::imageNamed("addIcon"), UIControlStateNormal);
    button->setBackgroundColor(UIColor::clearColor());
    // The caption is a label of its own, not the button's title, so captionFrame alone places it,
    // in the button's coordinates.
    button->addSubview(label(captionFrame, caption, avenirMedium(15), AppConstants::app_tablecell_text_color(),
                             NSTextAlignment::Center));
    return button;
}

std::shared_ptr<UILabel> emptyHint(CGRect frame, const std::string& text) {
    auto hint = label(frame, text, avenirMedium(20), AppConstants::app_placeholder_color(), NSTextAlignment::Center);
    hint->setNumberOfLines(2);
    hint->setAlpha(0);
    return hint;
}

// Hidden is cleared before a fade-in, because a hidden view stays invisible whatever its alpha,
// and is set only when a fade-out completes. If a fade-in is asked for 0.2 s into a fade-out,
// alpha is already 1 when the fade-out's completion runs, so the hint is not hidden. A null hint
// is ignored.
void showHint(const std::shared_ptr<UIView>& hint, bool show) {
    if (!hint) return;
    if (show) hint->setHidden(false);
    std::weak_ptr<UIView> weak = hint;
    UIView::animateWithDuration(
        0.5, 0, 1.0, 1.0, UIViewAnimationOptionCurveLinear, [hint, show] { hint->setAlpha(show ? 1 : 0); },
        [weak, show](bool) {
            // A fade-in asked for meanwhile keeps the hint shown.
            if (auto view = weak.lock(); view && !show && view->alpha() == 0) view->setHidden(true);
        });
}

std::shared_ptr<UIImageView> tick(CGRect frame) {
    auto view = std::make_shared<UIImageView>(frame);
    view->setImage(UIImage::imageNamed("tickIcon"));
    return view;
}

// Each call adds another arrow, so a reused cell should get one only when it is first made.
void addRightArrow(UITableViewCell& cell, CGFloat cellWidth) {
    auto arrow = std::make_shared<UIImageView>(UIImage::imageNamed("rightArrow"));
    // Without the image the frame still gets a size of 8 x 13. In a cell 320 wide that puts the
    // arrow at x = 320 - 15 - 8 = 297 and y = (50 - 13) / 2 = 18.5.
    CGSize size = arrow->image() ? arrow->image()->size() : CGSizeMake(8, 13);
    arrow->setFrame(CGRectMake(cellWidth - 15 - size.width, (50 - size.height) / 2, size.width, size.height));
    cell.contentView()->addSubview(arrow);
}

std::shared_ptr<UITableViewCell> lastRowShadow(const std::shared_ptr<UITableView>& table,
                                               const std::shared_ptr<UITableViewCell>& cell,
                                               const NSIndexPath& indexPath) {
    return ZVShadowTableViewCell::setMinimumShadowForCell(table, cell, indexPath);
}

// Needs no presenting screen from the caller. The button has a null handler, so the caller is not
// told when the message is dismissed.
void showMessage(const std::string& title, const std::string& message) {
    auto alert = UIAlertController::alertControllerWithTitle(title, message, UIAlertControllerStyleAlert);
    alert->addAction(UIAlertAction::actionWithTitle("Ok", UIAlertActionStyleCancel, nullptr));
    UIAlertControllerPrivate::show(alert, true);
}

// The flexible space pushes the titled item to the right end. The bar keeps action, so a closure
// that uses the field owning the bar should capture it weakly.
std::shared_ptr<UIView> keyboardBar(const std::string& title, std::function<void()> action) {
    auto toolbar = std::make_shared<UIToolbar>(CGRectMake(0, 0, AppConstants::appScreenWidth(), 44));
    toolbar->setItems({std::make_shared<UIBarButtonItem>(UIBarButtonSystemItemFlexibleSpace, nullptr),
                       std::make_shared<UIBarButtonItem>(title, UIBarButtonItemStylePlain, std::move(action))});
    return toolbar;
}

void addBackButton(UIViewController& screen) { ZVBackButton::installAsBackItem(screen); }

}  // namespace CatalogLook
