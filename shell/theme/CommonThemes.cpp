/*
 * Gives the controls their shared look by recording setter calls on each class's appearance proxy.
 * Values passed to set are built once, while setCommonAppearance runs; the block given to apply
 * builds its values each time it runs for a cell. Colours come from AppConstants and title fonts
 * from titleText, so a change of palette belongs there and not here. Controls that already exist
 * are not touched, which is why this has to run before the first screens are made.
 */
#include "shell/theme/CommonThemes.h"

#include "platform/graphics/UIFont.h"
#include "platform/ui/AlertSheetView.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UINavigationBar.h"
#include "platform/ui/UISearchBar.h"
#include "platform/ui/UISegmentedControl.h"
#include "platform/ui/UITabBar.h"
#include "platform/ui/UITabBarItem.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITableViewCell.h"
#include "store/AppConstants.h"

namespace {
// Pairs a colour with the medium title font at the given size; the bars and segments below differ
// only in these two values.
NSAttributes titleText(const std::shared_ptr<UIColor>& colour, CGFloat size) {
    return {{NSForegroundColorAttributeName, colour}, {NSFontAttributeName, UIFont::fontWithName("Avenir-Medium", size)}};
}
}  // namespace

void CommonThemes::setCommonAppearance() {
    auto& navigationBar = UINavigationBar::appearance();
    navigationBar.set(&UIView::setTintColor, AppConstants::app_theme_color());
    navigationBar.set(&UINavigationBar::setTitleTextAttributes, titleText(AppConstants::app_navBar_title_color(), 18));
    navigationBar.set(&UINavigationBar::setBarStyle, UIBarStyleDefault);
    // The bar's white background stands for its standard and scroll-edge appearances too.
    navigationBar.set(&UINavigationBar::setBarTintColor, UIColor::whiteColor());
    // An opaque bar shows the white above as it is, with no content showing through it.
    navigationBar.set(&UINavigationBar::setTranslucent, false);

    // Same colour and size as the navigation title, so buttons and title match; only the normal
    // state is set.
    UIBarButtonItem::appearance().set(&UIBarButtonItem::setTitleTextAttributes,
                                      titleText(AppConstants::app_navBar_title_color(), 18), UIControlStateNormal);

    // The system's alerts and sheets answer in the application's colour.
    AlertSheetView::appearance().set(&UIView::setTintColor, AppConstants::app_theme_color());
    // So do search bars: their Cancel and caret, beside the screens' own teal buttons.
    UISearchBar::appearance().set(&UIView::setTintColor, AppConstants::app_theme_color());

    UITabBar::appearance().set(&UITabBar::setBarTintColor, AppConstants::app_tabbar_color());
    UITabBar::appearance().set(&UITabBar::setTranslucent, false);
    auto& tabBarItem = UITabBarItem::appearance();
    tabBarItem.set(&UITabBarItem::setTitleTextAttributes, titleText(AppConstants::app_navBar_title_color(), 10),
                   UIControlStateNormal);
    // Selection changes the colour alone: this set has no font entry, unlike the 10 point one for
    // the normal state.
    tabBarItem.set(&UITabBarItem::setTitleTextAttributes,
                   NSAttributes{{NSForegroundColorAttributeName, AppConstants::app_theme_color_dark()}},
                   UIControlStateSelected);

    UITableView::appearance().set(&UIView::setBackgroundColor, AppConstants::app_background_color());
    // Clear separators hide the table's own lines, so a screen that wants a line between rows has
    // to draw it.
    UITableView::appearance().set(&UITableView::setSeparatorColor, UIColor::clearColor());
    UITableViewCell::appearance().set(&UIView::setBackgroundColor, UIColor::whiteColor());
    // Each cell needs a highlight view of its own.
    UITableViewCell::appearance().apply([](UITableViewCell& cell) {
        // Made inside the block because a view has one superview: a single captured view would
        // move from cell to cell.
        auto highlight = std::make_shared<UIView>();
        highlight->setBackgroundColor(AppConstants::app_tablecell_cell_highlight_color());
        cell.setSelectedBackgroundView(highlight);
    });

    auto& segments = UISegmentedControl::appearance();
    segments.set(&UISegmentedControl::setTintColor, AppConstants::app_blue_segment_color());
    segments.set(&UIView::setBackgroundColor, UIColor::whiteColor());
    // Titles swap colours with the state, blue when normal and white when selected. White would be
    // unreadable on the white background set above, so the selected title depends on the tint
    // behind it.
    segments.set(&UISegmentedControl::setTitleTextAttributes, titleText(AppConstants::app_blue_segment_color(), 17),
                 UIControlStateNormal);
    segments.set(&UISegmentedControl::setTitleTextAttributes, titleText(UIColor::whiteColor(), 17),
                 UIControlStateSelected);
}
