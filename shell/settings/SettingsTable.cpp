/*
 * Builds the table, rows and footers that the settings screens share. A screen calls install
 * first, which registers two kinds of cell; row later fetches one of them by identifier, so it
 * works only on a table prepared that way. The footer view and its height come from the same
 * measurement, so a screen should pass the same text to both. No state is kept here: the table
 * belongs to the calling screen.
 */
#include "shell/settings/SettingsTable.h"

#include "platform/graphics/UIFont.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/TextMeasuring.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationBar.h"
#include "platform/ui/UITabBar.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITableViewCell.h"
#include "platform/ui/UIViewController.h"
#include "shell/controls/TemplateImage.h"
#include "shell/controls/ZVShadowTableViewCell.h"
#include "store/AppConstants.h"

namespace {
// Empty space to the right of the arrow, gained by making its image view wider.
constexpr double kArrowMargin = 15;
constexpr double kIconSize = 22;
// Left on both sides of the footer text, so a table 375 points wide leaves 335 for the text.
constexpr double kFooterMargin = 20;
constexpr double kFooterFontSize = 13;
}  // namespace

namespace SettingsTable {
// The screen must already be owned by a shared_ptr, since shared_from_this throws otherwise. It
// must also implement both table protocols, or the casts below yield null and the table gets no
// data source or delegate.
std::shared_ptr<UITableView> install(UIViewController& screen) {
    // The screen starts below the navigation bar.
    screen.setEdgesForExtendedLayout(UIRectEdgeNone);
    auto view = screen.view();
    view->setBackgroundColor(AppConstants::app_background_color());
    const CGRect bounds = view->bounds();
    // Worked out once from the view's bounds at this moment; nothing here adjusts the table if the
    // bounds change later.
    const double height =
        bounds.size.height - UINavigationBar::kHeight - UITabBar::kHeight - AppConstants::statusBarHeight();
    // As wide as the screen the application has: the page column in the split layout.
    auto table = std::make_shared<UITableView>(CGRectMake(0, 0, AppConstants::appScreenWidth(), height),
                                               UITableViewStyleInsetGrouped);
    table->setBackgroundColor(UIColor::clearColor());
    table->layer()->setShadowColor(UIColor::blackColor());
    table->layer()->setShadowOffset(CGSizeMake(0, 2));
    table->layer()->setShadowRadius(3);
    table->layer()->setShadowOpacity(0.1);
    table->setTableFooterView(std::make_shared<UIView>(CGRectZero));
    table->setSectionHeaderHeight(10);
    table->setShowsVerticalScrollIndicator(false);
    table->setRowHeight(kRowHeight);
    // The two styles need separate identifiers because a cell's style is fixed when it is made:
    // the default style has no detail label, while Value1 puts one on the right.
    table->registerClass([](const std::string& id) {
        return std::make_shared<UITableViewCell>(UITableViewCellStyleDefault, id);
    }, kCellIdentifier);
    table->registerClass([](const std::string& id) {
        return std::make_shared<UITableViewCell>(UITableViewCellStyleValue1, id);
    }, kDetailCellIdentifier);
    // The controller base class is unrelated to the table protocols, so a dynamic cast is needed
    // to reach them from the screen's shared pointer.
    auto self = std::dynamic_pointer_cast<UITableViewDataSource>(screen.shared_from_this());
    table->setDataSource(self);
    table->setDelegate(std::dynamic_pointer_cast<UITableViewDelegate>(screen.shared_from_this()));
    view->addSubview(table);
    return table;
}

// Returns a new view at every call, because a view can have just one superview. It is 12 + 15 = 27
// points wide, and the left content mode keeps the image at the left edge with the margin after
// it.
std::shared_ptr<UIImageView> arrow() {
    auto image = UIImage::imageNamed("rightArrow");
    auto view = std::make_shared<UIImageView>(CGRectMake(0, 0, 12 + kArrowMargin, 14));
    view->setImage(image);
    view->setContentMode(UIViewContentModeLeft);
    return view;
}

std::shared_ptr<UITableViewCell> row(const std::shared_ptr<UITableView>& table, const NSIndexPath& indexPath,
                                     const std::string& title, const std::string& icon, bool templated,
                                     double iconX, bool withDetail) {
    // Cells are reused, so whatever an earlier row changed has to be set again here: a switch
    // gives way to the arrow, and an old detail text is emptied. Callers make their own changes
    // after this function returns.
    auto cell = table->dequeueReusableCellWithIdentifier(withDetail ? kDetailCellIdentifier : kCellIdentifier,
                                                         indexPath);
    cell->setBackgroundColor(UIColor::whiteColor());
    cell->setAccessoryView(arrow());
    cell->textLabel()->setText(title);
    cell->textLabel()->setFont(UIFont::fontWithName("Avenir-Medium", 17));
    cell->textLabel()->setTextColor(AppConstants::app_tablecell_text_color());
    if (withDetail) cell->detailTextLabel()->setText("");
    auto image = UIImage::imageNamed(icon);
    cell->imageView()->setImage(templated ? templateImageWithColor(image, AppConstants::app_theme_color()) : image);
    // Centres the icon vertically: (50 - 22) / 2 puts its top at 14.
    cell->imageView()->setFrame(CGRectMake(iconX, (kRowHeight - kIconSize) / 2, kIconSize, kIconSize));
    return ZVShadowTableViewCell::setMinimumShadowForCell(table, cell, indexPath);
}
std::shared_ptr<UIView> footer(const std::shared_ptr<UITableView>& table, const std::string& text) {
    const double width = table->bounds().size.width - 2 * kFooterMargin;
    // Starts 4 points down and is 8 lower than the footer, undoing the padding that footerHeight
    // adds. Text measured at 36 points gives a footer of 44 and a label from 4 to 40.
    auto label = std::make_shared<UILabel>(CGRectMake(kFooterMargin, 4, width, footerHeight(table, text) - 8));
    label->setText(text);
    // Zero means no limit on lines, the same value the measurement uses.
    label->setNumberOfLines(0);
    label->setFont(UIFont::fontWithName("Avenir-Medium", kFooterFontSize));
    label->setTextColor(UIColor::colorWithWhite(0.45, 1));
    auto view = std::make_shared<UIView>(CGRectMake(0, 0, table->bounds().size.width, footerHeight(table, text)));
    view->addSubview(label);
    return view;
}

double footerHeight(const std::shared_ptr<UITableView>& table, const std::string& text) {
    // With no text the footer is a plain gap of 5 points between sections.
    if (text.empty()) return 5;
    // Width and font must equal those of the label in footer, or the text would wrap differently
    // from what was measured.
    const double width = table->bounds().size.width - 2 * kFooterMargin;
    return TextMeasuring::sizeOfText(text, UIFont::fontWithName("Avenir-Medium", kFooterFontSize), width, 0).height + 8;
}
}  // namespace SettingsTable
