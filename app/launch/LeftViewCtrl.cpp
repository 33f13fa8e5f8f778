/*
 * Draws the side menu as a table and turns a tap on a row into a page change. Loading the view
 * builds the table, which then asks this controller for its rows; a cell is dressed from its menu
 * item and from selectedIndex_. A tap stores the new index, tells the observer and redraws the
 * table after a delay, so the marking of the chosen row follows selectedIndex_ and not the table's
 * own selection.
 */
#include "app/launch/LeftViewCtrl.h"

#include "app/launch/LeftMenuObserver.h"
#include "platform/foundation/Dispatch.h"
#include "platform/graphics/UIFont.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationBar.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITableView.h"
#include "shell/controls/ZVShadowTableViewCell.h"
#include "store/AppConstants.h"

namespace {
const char* const kCell = "kCell";
constexpr CGFloat kMenuWidth = 257;
constexpr CGFloat kStatusBarHeight = 20;
constexpr CGFloat kIconSide = 20;
constexpr CGFloat kIconX = 15;
constexpr CGFloat kLabelGap = 10;

// A menu row: its icon and its name, made once per reusable cell.
class MenuCell : public ZVShadowTableViewCell {
public:
    MenuCell(const std::string& identifier, CGFloat tableWidth)
        : ZVShadowTableViewCell(UITableViewCellStyleDefault, identifier) {
        // Centres the icon in the row: (70 - 20) / 2 leaves 25 points above and below it.
        const CGFloat top = (LeftViewCtrl::kRowHeight - kIconSide) / 2;
        icon = std::make_shared<UIImageView>(CGRectMake(kIconX, top, kIconSide, kIconSide));
        // The name starts at 15 + 20 + 10 = 45 points and takes half the table's width, 123 of
        // 246; a longer name wraps to a second line and then shrinks.
        name = std::make_shared<UILabel>(
            CGRectMake(kIconX + kIconSide + kLabelGap, 0, tableWidth / 2, LeftViewCtrl::kRowHeight));
        name->setFont(UIFont::fontWithName("Verdana", 17));
        name->setNumberOfLines(2);
        name->setAdjustsFontSizeToFitWidth(true);
    }
    // Kept apart from the constructor and run by cellForRowAtIndexPath when the name has no
    // superview yet, so a reused cell doesn't get its parts added again.
    void addParts() {
        contentView()->addSubview(icon);
        contentView()->addSubview(name);
    }

    std::shared_ptr<UIImageView> icon;
    std::shared_ptr<UILabel> name;
};
}  // namespace

LeftViewCtrl::LeftViewCtrl(std::weak_ptr<LeftMenuObserver> observer, std::weak_ptr<RootViewCtrl> rootViewCtrl,
                           std::vector<std::shared_ptr<MenuItem>> menuItems,
                           std::weak_ptr<ZovSplitViewCtrl> splitViewCtrl)
    : menuItems_(std::move(menuItems)),
      observer_(std::move(observer)),
      splitViewCtrl_(std::move(splitViewCtrl)),
      rootViewCtrl_(std::move(rootViewCtrl)) {}

void LeftViewCtrl::viewDidLoad() {
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(AppConstants::app_leftViewBG_color());
    // Below the status bar and the title bar; the menu has no navigation stack
    // of its own, so the bar's height is the platform's.
    auto stack = navigationController();
    const CGFloat barHeight = stack ? stack->navigationBar()->frame().size.height : UINavigationBar::kHeight;
    const CGFloat width = 246;
    tableView_ = std::make_shared<UITableView>(
        CGRectMake(5, barHeight + kStatusBarHeight, width, view()->bounds().size.height), UITableViewStyleGrouped);
    tableView_->setTableFooterView(std::make_shared<UIView>(CGRectZero));
    tableView_->setBackgroundColor(AppConstants::app_leftViewBG_color());
    tableView_->setSeparatorColor(UIColor::clearColor());
    tableView_->setRowHeight(kRowHeight);
    // The factory runs later, when the table needs a cell, so it holds its own copy of the width.
    tableView_->registerClass([width](const std::string& id) { return std::make_shared<MenuCell>(id, width); }, kCell);
    // shared_from_this needs a shared_ptr to own this controller already, so the view must not be
    // loaded from a constructor.
    auto self = std::static_pointer_cast<LeftViewCtrl>(shared_from_this());
    tableView_->setDataSource(self);
    tableView_->setDelegate(self);
    view()->addSubview(tableView_);
    // Matches the page the split view opens by itself at the start, row 0, which reaches this menu
    // through no tap.
    selectedIndex_ = 0;
    addTitleBars();
}

// Runs after the table is added, so both white strips lie above it: the status bar's from 0 to 20
// points, the title's directly below.
void LeftViewCtrl::addTitleBars() {
    auto statusBar = std::make_shared<UIView>(CGRectMake(0, 0, kMenuWidth, kStatusBarHeight));
    statusBar->setBackgroundColor(UIColor::whiteColor());
    view()->addSubview(statusBar);
    auto titleBar = std::make_shared<UIView>(CGRectMake(0, kStatusBarHeight, kMenuWidth, UINavigationBar::kHeight));
    titleBar->setBackgroundColor(UIColor::whiteColor());
    auto title = std::make_shared<UILabel>(titleBar->bounds());
    title->setText("Drivlo");
    title->setTextAlignment(NSTextAlignment::Center);
    title->setFont(UIFont::fontWithName("Avenir-Medium", 26));
    title->setTextColor(AppConstants::app_theme_color());
    titleBar->addSubview(title);
    view()->addSubview(titleBar);
}

void LeftViewCtrl::reloadTable() {
    // There is no table until the view has loaded; a call before that does nothing.
    if (tableView_) tableView_->reloadData();
}

long LeftViewCtrl::numberOfRowsInSection(const std::shared_ptr<UITableView>&, long) {
    return static_cast<long>(menuItems_.size());
}

CGFloat LeftViewCtrl::heightForRowAtIndexPath(const std::shared_ptr<UITableView>&, const NSIndexPath&) {
    return kRowHeight;
}

std::shared_ptr<UITableViewCell> LeftViewCtrl::cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                                                     const NSIndexPath& indexPath) {
    // The unchecked cast holds because kCell is registered with a factory that makes MenuCell
    // objects; another class under that identifier would break it.
    auto cell = std::static_pointer_cast<MenuCell>(tableView->dequeueReusableCellWithIdentifier(kCell, indexPath));
    if (!cell->name->superview()) cell->addParts();
    cell->setBackgroundColor(UIColor::clearColor());
    auto arrow = std::make_shared<UIImageView>(UIImage::imageNamed("rightArrow"));
    cell->setAccessoryView(arrow);
    const auto& item = menuItems_.at(static_cast<std::size_t>(indexPath.row));
    // Text, colour and icon are set on every call, for either state, because a reused cell still
    // carries the look of the row it showed before.
    const bool selected = indexPath.row == selectedIndex_;
    cell->name->setText(item->name_);
    cell->name->setTextColor(selected ? AppConstants::app_theme_color_dark() : AppConstants::app_tablecell_text_color());
    cell->icon->setImage(UIImage::imageNamed(selected ? item->imgHlName_ : item->imgName_));
    return ZVShadowTableViewCell::setMinimumShadowForCell(tableView, cell, indexPath);
}

void LeftViewCtrl::didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                           const NSIndexPath& indexPath) {
    // Stored before the observer is told and before the delayed redraw, which reads it to decide
    // which row is drawn as chosen.
    selectedIndex_ = indexPath.row;
    tableView->deselectRowAtIndexPath(indexPath, true);
    // The observer is the split view, which owns this menu; the weak pointer keeps the two from
    // holding each other alive.
    if (auto observer = observer_.lock()) observer->didHandleMenuIndex(indexPath.row);
    // The wait doesn't keep the menu alive. Two quick taps cause two redraws, and both show the
    // row tapped last.
    std::weak_ptr<LeftViewCtrl> weak = std::static_pointer_cast<LeftViewCtrl>(shared_from_this());
    dispatch_after_main(kReloadDelay, [weak] {
        if (auto self = weak.lock()) self->reloadTable();
    });
}
