/*
 * Builds the view trees of the trip list page and of one trip row in code, and registers them
 * under the names that NibRegistry is asked for. historyScreen writes its views into the fields of
 * the controller passed as owner and returns the root view; historyCell makes a new cell, fills
 * its fields and returns it. Both lay out from the application's width. The label and button
 * helpers add each view to its parent at once, so the order of the calls is also the stacking
 * order. Handlers hold the controller or the cell weakly.
 */
#include "trips/history/HistoryNibs.h"

#include <mutex>

#include "platform/graphics/UIFont.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UISearchBar.h"
#include "shell/loaders/ActivityIndicatorWidget.h"
#include "shell/loaders/ZVLoaderView.h"
#include "store/AppConstants.h"
#include "trips/history/HistoryConstants.h"
#include "trips/history/HistoryViewController.h"
#include "trips/history/SwipeTableViewCell.h"

namespace {
// Room for the date row (4 to 44), the separator at 46 and the totals (48 to 82), with 8 points
// left below them.
constexpr CGFloat kBarHeight = 90;
constexpr CGFloat kCardInset = 10;

std::shared_ptr<UIFont> avenir(CGFloat size) { return UIFont::fontWithName("Avenir-Medium", size); }

std::shared_ptr<UILabel> label(UIView& parent, CGRect frame, CGFloat size, std::shared_ptr<UIColor> color,
                               NSTextAlignment alignment = NSTextAlignment::Left) {
    auto label = std::make_shared<UILabel>(frame);
    label->setFont(avenir(size));
    label->setTextColor(std::move(color));
    label->setTextAlignment(alignment);
    parent.addSubview(label);
    return label;
}

std::shared_ptr<UIButton> button(UIView& parent, CGRect frame, CGFloat size) {
    auto button = std::make_shared<UIButton>(frame);
    button->titleLabel()->setFont(avenir(size));
    parent.addSubview(button);
    return button;
}

// The cast is unchecked, so Owner must be the object's real type or a base of it. shared_from_this
// needs the owner to be held by a shared_ptr already, which rules out a call from its constructor.
template <class Owner>
std::weak_ptr<Owner> weakOf(Owner& owner) {
    return std::static_pointer_cast<Owner>(owner.shared_from_this());
}

// The card of one trip, as the cell's interface file lays it out.
NibRegistry::Objects historyCell() {
    const CGFloat width = AppConstants::appScreenWidth();
    auto cell = std::make_shared<SwipeTableViewCell>();
    cell->setFrame(CGRectMake(0, 0, width, SwipeTableViewCell::kHeight));
    cell->setBackgroundColor(AppConstants::app_background_color());
    cell->contentView()->setBackgroundColor(AppConstants::app_background_color());
    // The frames below count from the card's left edge, and the right-hand ones are taken from w
    // so that they follow the screen. At a width of 320, w is 300 and the amount runs from 150 to
    // 288.
    const CGFloat w = width - 2 * kCardInset;
    auto card = std::make_shared<UIView>(CGRectMake(kCardInset, 6, w, SwipeTableViewCell::kHeight - 12));
    card->setBackgroundColor(UIColor::whiteColor());
    card->layer()->setCornerRadius(7);
    card->layer()->setShadowColor(UIColor::blackColor());
    card->layer()->setShadowOffset(CGSizeMake(0, 2));
    card->layer()->setShadowRadius(3);
    card->layer()->setShadowOpacity(0.07f);
    cell->contentView()->addSubview(card);
    // The field contentView_ is the white card, while contentView() is the full-width backing
    // around it. The highlight of a pressed row colours the card only.
    cell->contentView_ = card;

    // Added before the buttons and labels, so it lies beneath the category button where the two
    // overlap. Its radius equals the card's and it clips, which keeps the mark inside the card's
    // rounded corner.
    auto triangle = std::make_shared<CornerMarkView>(CGRectMake(0, 0, 25, 25));
    triangle->setBackgroundColor(UIColor::clearColor());
    triangle->layer()->setCornerRadius(7);
    triangle->setClipsToBounds(true);
    card->addSubview(triangle);
    cell->triangleView_ = triangle;

    auto grey = HistoryConstants::historyDarkGrayColor();
    auto light = HistoryConstants::historyLightGrayColor();
    cell->categoryBtn_ = button(*card, CGRectMake(22, 8, w - 170, 30), 18);
    cell->categoryBtn_->setContentHorizontalAlignment(UIControlContentHorizontalAlignmentLeft);
    cell->amountLbl_ = label(*card, CGRectMake(w - 150, 8, 138, 32), 24, AppConstants::amount_label_color(),
                             NSTextAlignment::Right);
    cell->dateBtn_ = button(*card, CGRectMake(12, 44, 120, 26), 16);
    cell->dateBtn_->setTitleColor(grey, UIControlStateNormal);
    cell->dateBtn_->setContentHorizontalAlignment(UIControlContentHorizontalAlignmentLeft);
    cell->distanceLbl_ = label(*card, CGRectMake(w - 150, 44, 110, 26), 16, grey, NSTextAlignment::Right);
    cell->unitLbl_ = label(*card, CGRectMake(w - 36, 46, 28, 24), 14, light);

    cell->fromTimeLbl_ = label(*card, CGRectMake(12, 76, 74, 22), 14, light);
    cell->fromAddressLbl_ = label(*card, CGRectMake(90, 76, w - 102, 22), 14, grey);
    cell->toTimeLbl_ = label(*card, CGRectMake(12, 100, 74, 22), 14, light);
    cell->toAddressLbl_ = label(*card, CGRectMake(90, 100, w - 102, 22), 14, grey);

    // Top of the lowest row of controls, in the card's own coordinates. The card is kHeight - 12
    // high, so the row starts 40 above its lower edge and the 34-point buttons end 6 above it.
    const CGFloat bottom = SwipeTableViewCell::kHeight - 12 - 40;
    cell->vehicleBtn_ = button(*card, CGRectMake(8, bottom, 40, 34), 14);
    cell->vehicleLabel_ = label(*card, CGRectMake(50, bottom + 5, w - 190, 24), 14, grey);
    cell->expenseView_ = std::make_shared<UIImageView>(CGRectMake(w - 126, bottom + 7, 20, 20));
    cell->expenseView_->setImage(UIImage::imageNamed("h_expense_mark"));
    card->addSubview(cell->expenseView_);
    cell->imageReceiptView_ = std::make_shared<UIImageView>(CGRectMake(w - 100, bottom + 7, 20, 20));
    cell->imageReceiptView_->setImage(UIImage::imageNamed("h_receipt_mark"));
    card->addSubview(cell->imageReceiptView_);
    cell->deleteBtn_ = button(*card, CGRectMake(w - 48, bottom, 40, 34), 14);
    cell->deleteBtn_->setImage(UIImage::imageNamed("h_delete"), UIControlStateNormal);

    cell->inProgressView_ = std::make_shared<UIView>(CGRectMake(w - 74, bottom + 2, 30, 30));
    card->addSubview(cell->inProgressView_);
    cell->activityIndicatorView_ =
        std::make_shared<ActivityIndicatorWidget>(7, HistoryConstants::historyGreenColor(), 30);
    cell->activityIndicatorView_->setFrame(CGRectMake(0, 0, 30, 30));
    cell->inProgressView_->addSubview(cell->activityIndicatorView_);

    // The cell owns its buttons and the buttons own these handlers. A strong pointer here would
    // close a cycle and the cell would never be freed.
    std::weak_ptr<SwipeTableViewCell> weak = cell;
    // The helper borrows weak by reference for the four calls below, while the handler stored in
    // the button keeps its own copy, because it outlives this function.
    auto wire = [&weak](const std::shared_ptr<UIButton>& b, void (SwipeTableViewCell::*action)(const std::shared_ptr<UIControl>&)) {
        b->addTarget(UIControlEventTouchUpInside, [weak, action](const std::shared_ptr<UIControl>& sender) {
            if (auto c = weak.lock()) ((*c).*action)(sender);
        });
    };
    wire(cell->categoryBtn_, &SwipeTableViewCell::categoryButtonTapped);
    wire(cell->dateBtn_, &SwipeTableViewCell::dateButtonTapped);
    wire(cell->vehicleBtn_, &SwipeTableViewCell::vehicleButtonTapped);
    wire(cell->deleteBtn_, &SwipeTableViewCell::deleteButtonTapped);
    // Runs last, when the fields and the button targets are set, as after the loading of a real
    // interface file, so it can rely on them.
    cell->awakeFromNib();
    return {cell};
}

// The owner's view fields are empty until this has run, so it has to finish before viewDidLoad
// touches them. The caller must still install the returned root with setView.
NibRegistry::Objects historyScreen(HistoryViewController& owner) {
    // The application's width: the page column in the split layout.
    const CGRect screen = AppConstants::appScreenBounds();
    const CGFloat width = screen.size.width;
    const CGFloat top = AppConstants::statusBarHeight() + 44;
    auto view = std::make_shared<UIView>(screen);
    view->setBackgroundColor(AppConstants::app_background_color());
    // The controller holds these views, so the buttons, the table and the search bar get a weak
    // pointer back to it.
    auto weak = weakOf(owner);

    auto bar = std::make_shared<UIView>(CGRectMake(0, top, width, kBarHeight));
    bar->setBackgroundColor(UIColor::whiteColor());
    bar->layer()->setShadowColor(UIColor::blackColor());
    bar->layer()->setShadowOffset(CGSizeMake(0, 0.25));
    bar->layer()->setShadowRadius(0.25);
    bar->layer()->setShadowOpacity(0.1f);
    view->addSubview(bar);
    owner.navView_ = bar;

    owner.navPrevBtn_ = button(*bar, CGRectMake(8, 4, 44, 40), 17);
    owner.navPrevBtn_->setImage(UIImage::imageNamed("r_previous"), UIControlStateNormal);
    owner.navNextBtn_ = button(*bar, CGRectMake(width - 52, 4, 44, 40), 17);
    owner.navNextBtn_->setImage(UIImage::imageNamed("r_next"), UIControlStateNormal);
    owner.navDateBtn_ = button(*bar, CGRectMake(60, 4, width - 120, 40), 18);
    owner.navDateBtn_->setTitleColor(AppConstants::app_theme_color(), UIControlStateNormal);
    auto grey = HistoryConstants::historyDarkGrayColor();
    // The totals are placed around the middle of the bar. At a width of 320 the distance ends at
    // 116, the unit runs from 120 to 156 and the deduction from 164 to 304.
    owner.navDistanceLabel_ = label(*bar, CGRectMake(16, 48, width / 2 - 60, 34), 20, grey, NSTextAlignment::Right);
    owner.navUnitLabel_ = label(*bar, CGRectMake(width / 2 - 40, 52, 36, 28), 15,
                                HistoryConstants::historyLightGrayColor());
    owner.navDeductionLabel_ = label(*bar, CGRectMake(width / 2 + 4, 48, width / 2 - 20, 34), 20,
                                     AppConstants::amount_label_color(), NSTextAlignment::Right);
    auto separator = std::make_shared<UIView>(CGRectMake(0, 46, width, 1));
    separator->setBackgroundColor(HistoryConstants::historySeparatorColor());
    bar->addSubview(separator);

    // With a status bar of 20, top is 64 and the table starts at 64 + 90 + 4 = 158. It takes the
    // rest of the screen's height.
    const CGFloat tableTop = top + kBarHeight + 4;
    auto table = std::make_shared<UITableView>(CGRectMake(0, tableTop, width, screen.size.height - tableTop));
    table->setBackgroundColor(AppConstants::app_background_color());
    table->setSeparatorStyle(UITableViewCellSeparatorStyleNone);
    table->setDataSource(weak);
    table->setDelegate(weak);
    auto search = UISearchBar::create(CGRectMake(0, 0, width, UISearchBar::kHeight));
    search->setPlaceholder("Search");
    search->setDelegate(weak);
    table->setTableHeaderView(search);
    view->addSubview(table);
    owner.tableView_ = table;
    owner.searchBar_ = search;

    owner.noTripsLoggedLabel_ = label(*view, CGRectMake(20, tableTop + 60, width - 40, 30), 18,
                                      HistoryConstants::historyLightGrayColor(), NSTextAlignment::Center);
    owner.noTripsLoggedLabel_->setText("No Trips Logged");
    owner.noTripsLoggedLabel_->setHidden(true);
    // Sits lower than the label above to leave the search bar free, which stays in use while
    // nothing matches. The other label needs no such room, since the table and its header are
    // hidden when it shows.
    owner.noResultsLabel_ = label(*view, CGRectMake(20, tableTop + UISearchBar::kHeight + 30, width - 40, 30), 18,
                                  HistoryConstants::historyLightGrayColor(), NSTextAlignment::Center);
    owner.noResultsLabel_->setText("No results");
    owner.noResultsLabel_->setHidden(true);

    // Added after the bar, the table and the labels, so it covers them while it is shown.
    owner.loaderView_ = ZVLoaderView::create(screen);
    view->addSubview(owner.loaderView_);

    // Turns a controller method without arguments into a button handler and drops the sender. A
    // tap that comes after the controller is gone does nothing.
    auto on = [weak](void (HistoryViewController::*action)()) {
        return [weak, action](const std::shared_ptr<UIControl>&) {
            if (auto list = weak.lock()) ((*list).*action)();
        };
    };
    owner.navPrevBtn_->addTarget(UIControlEventTouchUpInside, on(&HistoryViewController::navPrevBtnTapped));
    owner.navNextBtn_->addTarget(UIControlEventTouchUpInside, on(&HistoryViewController::navNextBtnTapped));
    owner.navDateBtn_->addTarget(UIControlEventTouchUpInside, on(&HistoryViewController::navDateBtnTapped));
    owner.navigationItem()->setRightBarButtonItem(
        std::make_shared<UIBarButtonItem>("Sort", UIBarButtonItemStylePlain, [weak] {
            if (auto list = weak.lock()) list->reorderButtonTapped();
        }));
    return {view};
}
}  // namespace

void registerHistoryNibs() {
    static std::once_flag once;
    // Each loadView of the controller comes through here, and the flag keeps the names from being
    // registered again. The table's cells depend on this call too, as their nib is registered with
    // the page's.
    std::call_once(once, [] {
        // A cell is complete by itself, so the owner is ignored. The typed registration below
        // hands the controller on to historyScreen, which writes to its fields.
        NibRegistry::registerNib("SwipeTableViewCell", [](UIResponder*) { return historyCell(); });
        NibRegistry::registerNib<HistoryViewController>("HistoryViewController", historyScreen);
    });
}
