/*
 * Lists the trips of one period that carry expenses and opens a pop-up with the break-up of the
 * tapped one. selectedDate_ and filterType_ choose the period; the arrows and the filter chooser
 * change them and then schedule reloadTableData(), which reads the store on the main queue and
 * refills tripDataExArr_. The table callbacks draw from that array, so the table reloads right
 * after it is refilled. readStamp_ remembers the state of the store at the last read, and an
 * appearance with a different stamp reads again. The pop-up is added to the window and removes
 * itself when its closing animation ends.
 */
#include "reports/screens/ReportExpenseViewController.h"

#include "platform/cloud/FIRAnalytics.h"
#include "platform/foundation/Dispatch.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIWindow.h"
#include "reports/ReportPeriodKind.h"
#include "reports/screens/CustomMinimalTableViewCell.h"
#include "reports/screens/ReportScreenStyle.h"
#include "shell/popups/PopupAnimator.h"
#include "store/AppConstants.h"
#include "store/repository/TripDataDBInterface.h"
#include "trips/history/HistoryConstants.h"

namespace {
// Height of the period bar; the table starts 6 points below it, at 50.
constexpr CGFloat kBarHeight = 44;
}

// --- The pop-up --------------------------------------------------------------

std::shared_ptr<TripExpenseListView> TripExpenseListView::create(CGRect frame, const std::shared_ptr<TripDataEx>& trip,
                                                                 CGRect rectFrame) {
    auto view = std::make_shared<TripExpenseListView>(Token{}, frame);
    view->rectFrame_ = rectFrame;
    // The panel exists before the bar and the content, as both are laid out from its bounds and
    // added to it.
    view->bgView_ = std::make_shared<UIView>(CGRectMake(0, 0, frame.size.width, frame.size.height));
    view->bgView_->setBackgroundColor(AppConstants::app_background_color());
    view->bgView_->layer()->setCornerRadius(5);
    view->bgView_->setClipsToBounds(true);
    view->addSubview(view->bgView_);
    view->setupNavView("Expense Break up");
    view->showTopExpenseView(trip);
    view->openInAnimation();
    return view;
}

TripExpenseListView::TripExpenseListView(Token, CGRect frame) : UIView(frame) {}

void TripExpenseListView::setupNavView(const std::string& title) {
    const CGFloat width = bgView_->bounds().size.width;
    const CGFloat statusBar = AppConstants::statusBarHeight();
    auto bar = ReportScreenStyle::popupTitleBar(CGRectMake(0, 0, width, statusBar + 50), statusBar, title, "Done", 65, 5);
    // 65 points stay free on both sides, so the title is centred on the panel: at a width of 375
    // it is 245 wide.
    bar.title->setFrame(CGRectMake(65, statusBar, width - 130, 50));
    // The button belongs to this view's own tree, so a strong pointer in its handler would keep
    // the view alive in a cycle.
    std::weak_ptr<TripExpenseListView> weak = std::static_pointer_cast<TripExpenseListView>(shared_from_this());
    bar.done->addTarget(UIControlEventTouchUpInside, [weak](const auto&) {
        if (auto self = weak.lock()) self->saveButtonTapped();
    });
    doneButton_ = bar.done;
    bgView_->addSubview(bar.bar);
}

void TripExpenseListView::showTopExpenseView(const std::shared_ptr<TripDataEx>& trip) {
    const CGSize panel = bgView_->bounds().size;
    // Status bar, title bar of 50 and a gap of 20: a status bar of 20 puts the content at 90, and
    // it takes the rest of the panel.
    const CGFloat top = AppConstants::statusBarHeight() + 50 + 20;
    // The screen stand-in has no bottom safe area.
    topExpView = TopExpenseView::create(CGRectMake(0, top, panel.width, panel.height - top), trip);
    bgView_->addSubview(topExpView);
    topExpView->refreshView();
}

void TripExpenseListView::openInAnimation() {
    // The starting state is set outside the animation, clear and at 0.4 scale, so that the block
    // below has something to animate from.
    setBackgroundColor(UIColor::clearColor());
    bgView_->setTransform(CGAffineTransformMakeScale(0.4, 0.4));
    std::weak_ptr<TripExpenseListView> weak = std::static_pointer_cast<TripExpenseListView>(shared_from_this());
    UIView::animateWithDuration(0.5, 0, 1.0, 1.0, 0, [weak] {
        if (auto self = weak.lock()) {
            self->setBackgroundColor(AppConstants::app_opaq_dark_color_withAlpha(0.7));
            self->bgView_->setTransform(CGAffineTransformIdentity);
        }
    }, nullptr);
}

void TripExpenseListView::closeInAnimation() {
    // The dimming goes at once; the panel shrinks and fades over the half second.
    setBackgroundColor(UIColor::clearColor());
    // Stops a second tap on Done from starting another close while this one runs.
    setUserInteractionEnabled(false);
    std::weak_ptr<TripExpenseListView> weak = std::static_pointer_cast<TripExpenseListView>(shared_from_this());
    UIView::animateWithDuration(0.5, 0, 1.0, 1.0, 0, [weak] {
        if (auto self = weak.lock()) {
            self->bgView_->setTransform(CGAffineTransformMakeScale(0.2, 0.2));
            self->bgView_->setAlpha(0);
        }
    }, [weak](bool) {
        // Detaches the view after the animation, or the shrinking panel would not be seen.
        if (auto self = weak.lock()) self->removeFromSuperview();
    });
}

void TripExpenseListView::saveButtonTapped() { closeInAnimation(); }

// --- The screen ----------------------------------------------------------------

void ReportExpenseViewController::viewDidLoad() {
    UIViewController::viewDidLoad();
    FIRAnalytics::logEventWithName("reports_top_expense_screen");
    setEdgesForExtendedLayout(UIRectEdgeNone);
    view()->setBackgroundColor(AppConstants::app_background_color());
    setTitle("Top Expense Reports");
    // Creates the label, buttons, table and loader that the calls below use, so it must come
    // before them.
    buildLayout();
    // A filter type set by the host before loading is kept.
    if (filterType_.empty()) filterType_ = "Month";
    selectedDate_ = NSDate::date();
    // Nothing has been read yet, so an empty array does not mean that there are no trips.
    noExpenseLabel_->setHidden(true);
    updateNavDate();
    checkRightBtnEnabled();
    ReportScreenStyle::addBackButton(*this, 80);
    loaderView_->startLoader();
    // The first read is on its way: the first appearance need not read as well.
    readStamp_ = ShownTripsStamp::now();
    reloadTableData();
}

void ReportExpenseViewController::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    // A trip changed on another page (its times, places, expenses...) shows as it is now.
    if (!(readStamp_ == ShownTripsStamp::now())) {
        // reloadTableData() takes a new stamp, so the next appearance compares against this read.
        loaderView_->startLoader();
        reloadTableData();
    }
}

void ReportExpenseViewController::buildLayout() {
    // The page's size, not the screen's the view is loaded at: on a tablet the page is the column beside the menu.
    const CGSize size = AppConstants::appScreenBounds().size;
    auto self = std::static_pointer_cast<ReportExpenseViewController>(shared_from_this());
    std::weak_ptr<ReportExpenseViewController> weak = self;
    auto bar = std::make_shared<UIView>(CGRectMake(0, 0, size.width, kBarHeight));
    bar->setBackgroundColor(UIColor::whiteColor());
    ReportScreenStyle::setSoftShadow(*bar);
    view()->addSubview(bar);
    // Makes one arrow button at x. The tap handler copies the weak pointer and the member pointer,
    // since it outlives this function and its locals.
    auto arrow = [&](CGFloat x, const char* image, void (ReportExpenseViewController::*action)()) {
        auto button = std::make_shared<UIButton>(CGRectMake(x, 0, 60, kBarHeight));
        button->setImage(UIImage::imageNamed(image), UIControlStateNormal);
        button->addTarget(UIControlEventTouchUpInside, [weak, action](const auto&) {
            if (auto screen = weak.lock()) (screen.get()->*action)();
        });
        bar->addSubview(button);
        return button;
    };
    // Placed first because the arrows take their x from its frame: on a width of 375 it spans
    // 117.5 to 257.5, with the arrows at 57.5 and 257.5.
    navDateBtn_ = std::make_shared<UIButton>(CGRectMake((size.width - 140) / 2, 0, 140, kBarHeight));
    navDateBtn_->titleLabel()->setFont(ReportScreenStyle::avenir(17));
    navDateBtn_->setTitleColor(HistoryConstants::historyDarkGrayColor(), UIControlStateNormal);
    navDateBtn_->addTarget(UIControlEventTouchUpInside, [weak](const auto&) {
        if (auto screen = weak.lock()) screen->dateButtonTapped();
    });
    bar->addSubview(navDateBtn_);
    navPrevButton_ = arrow(navDateBtn_->frame().origin.x - 60, "r_previous", &ReportExpenseViewController::prevBtnTapped);
    navNextButton_ = arrow(CGRectGetMaxX(navDateBtn_->frame()), "r_next", &ReportExpenseViewController::nextBtnTapped);

    tableView_ = std::make_shared<UITableView>(CGRectMake(0, kBarHeight + 6, size.width, size.height - kBarHeight - 6));
    tableView_->setBackgroundColor(UIColor::clearColor());
    tableView_->setSeparatorStyle(UITableViewCellSeparatorStyleNone);
    tableView_->setTableFooterView(std::make_shared<UIView>());
    // Rows size themselves from their content; 250 is just the guess used until a row is measured.
    tableView_->setRowHeight(UITableViewAutomaticDimension);
    tableView_->setEstimatedRowHeight(250);
    tableView_->setDataSource(self);
    tableView_->setDelegate(self);
    view()->addSubview(tableView_);

    noExpenseLabel_ = ReportScreenStyle::label(CGRectMake(30, (size.height - 80) / 2, size.width - 60, 80),
                                               "No trips with expenses for the selected date", 20);
    noExpenseLabel_->setNumberOfLines(0);
    noExpenseLabel_->setTextAlignment(NSTextAlignment::Center);
    noExpenseLabel_->setTextColor(AppConstants::app_placeholder_color());
    view()->addSubview(noExpenseLabel_);

    loaderView_ = ZVLoaderView::create(CGRectMake((size.width - 90) / 2, (size.height - 90) / 2, 90, 90));
    view()->addSubview(loaderView_);
    loaderView_->stopLoader();
}

void ReportExpenseViewController::backButtonTapped() {
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void ReportExpenseViewController::updateNavDate() {
    // A period without a label leaves the old title in place.
    if (auto text = ReportPeriodKind::label(selectedDate_, filterType_))
        navDateBtn_->setTitle(*text, UIControlStateNormal);
}

void ReportExpenseViewController::checkRightBtnEnabled() {
    navNextButton_->setEnabled(ReportPeriodKind::canStepForward(selectedDate_, filterType_));
}

void ReportExpenseViewController::prevBtnTapped() { step(-1); }

void ReportExpenseViewController::nextBtnTapped() { step(+1); }

void ReportExpenseViewController::step(int n) {
    selectedDate_ = ReportPeriodKind::step(selectedDate_, filterType_, n);
    checkRightBtnEnabled();
    updateNavDate();
    // The date and filter type are read when the reload runs, not when it is queued, so after
    // quick taps the last read is for the date now shown.
    reloadAfter(0.1);
}

void ReportExpenseViewController::dateButtonTapped() {
    auto window = view()->window();
    if (!window) return;
    // The second argument adds up the status bar, 50 and 44: 114 with a status bar of 20.
    auto chooser =
        HistoryFilterView::create(AppConstants::appPageFrame(), AppConstants::statusBarHeight() + 50 + 44, filterType_);
    chooser->setDelegate_(std::static_pointer_cast<ReportExpenseViewController>(shared_from_this()));
    window->addSubview(chooser);
}

void ReportExpenseViewController::didFilterTypeSelected(const std::string& filterType) {
    loaderView_->startLoader();
    filterType_ = filterType;
    updateNavDate();
    reloadAfter(0.3);
}

void ReportExpenseViewController::didDateChanged(NSDate date) {
    loaderView_->startLoader();
    selectedDate_ = date;
    reloadAfter(0.3);
}

void ReportExpenseViewController::reloadAfter(double seconds) {
    // Weak, so that a pending reload does not keep a closed screen alive.
    std::weak_ptr<ReportExpenseViewController> weak =
        std::static_pointer_cast<ReportExpenseViewController>(shared_from_this());
    dispatch_after_main(seconds, [weak] {
        if (auto screen = weak.lock()) screen->reloadTableData();
    });
}

void ReportExpenseViewController::reloadTableData() {
    std::weak_ptr<ReportExpenseViewController> weak =
        std::static_pointer_cast<ReportExpenseViewController>(shared_from_this());
    // Queued, so the loader shows before the store is read.
    dispatch_async_main([weak] {
        auto screen = weak.lock();
        if (!screen) return;
        // Taken before the read: a change made later gives a different stamp and so another read
        // at the next appearance.
        screen->readStamp_ = ShownTripsStamp::now();
        auto trips = std::make_shared<TripDataDBInterface>()->getTripsByDate(screen->selectedDate_, screen->filterType_);
        // Refilled and reloaded within one main-queue block, so the table callbacks do not see a
        // half-filled list.
        screen->tripDataExArr_.clear();
        // Null entries and trips without expenses are left out: of five trips with two lacking
        // expenses, three cards show.
        for (const auto& trip : trips)
            if (trip && !trip->expenseDataList_.empty()) screen->tripDataExArr_.push_back(trip);
        screen->tableView_->reloadData();
        screen->noExpenseLabel_->setHidden(!screen->tripDataExArr_.empty());
        screen->loaderView_->stopLoader();
    });
}

long ReportExpenseViewController::numberOfRowsInSection(const std::shared_ptr<UITableView>&, long) {
    noExpenseLabel_->setHidden(!tripDataExArr_.empty());
    return static_cast<long>(tripDataExArr_.size());
}

std::shared_ptr<UITableViewCell> ReportExpenseViewController::cellForRowAtIndexPath(
    const std::shared_ptr<UITableView>& table, const NSIndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<CustomMinimalTableViewCell>(
        table->dequeueReusableCellWithIdentifier("kCustomHistoryCell"));
    // A new cell is loaded from the nib and given the screen once; the calls after this block run
    // for reused cells too, which still show another trip.
    if (!cell) {
        registerCustomMinimalTableViewCellNib();
        cell = std::dynamic_pointer_cast<CustomMinimalTableViewCell>(
            NibRegistry::loadNibNamed("CustomMinimalTableViewCell", this).front());
        cell->rowNum(indexPath.row, shared_from_this());
        cell->setIndexPath_(indexPath);
        cell->setSelectionStyle(UITableViewCellSelectionStyleNone);
    }
    const auto& trip = tripDataExArr_.at(static_cast<std::size_t>(indexPath.row));
    cell->setTags(indexPath.row, trip);
    cell->updateCellView(trip);
    return cell;
}

CGFloat ReportExpenseViewController::heightForRowAtIndexPath(const std::shared_ptr<UITableView>&, const NSIndexPath&) {
    return UITableViewAutomaticDimension;
}

CGFloat ReportExpenseViewController::heightForFooterInSection(const std::shared_ptr<UITableView>&, long) {
    // Close to zero but not zero, because UIKit can take 0 as a request for its default footer
    // height.
    return 0.001;
}

void ReportExpenseViewController::didHighlightRowAtIndexPath(const std::shared_ptr<UITableView>& table,
                                                             const NSIndexPath& indexPath) {
    // A row scrolled out of view has no cell, and the cast then gives null.
    if (auto cell = std::dynamic_pointer_cast<CustomMinimalTableViewCell>(table->cellForRowAtIndexPath(indexPath)))
        cell->contentView_->setBackgroundColor(AppConstants::app_tablecell_cell_highlight_color());
}

void ReportExpenseViewController::didUnhighlightRowAtIndexPath(const std::shared_ptr<UITableView>& table,
                                                               const NSIndexPath& indexPath) {
    if (auto cell = std::dynamic_pointer_cast<CustomMinimalTableViewCell>(table->cellForRowAtIndexPath(indexPath)))
        cell->contentView_->setBackgroundColor(UIColor::whiteColor());
}

void ReportExpenseViewController::didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& table,
                                                          const NSIndexPath& indexPath) {
    table->deselectRowAtIndexPath(indexPath, true);
    auto window = view()->window();
    // The list can have been refilled with fewer trips since the row was drawn, so the index is
    // checked before at() would throw.
    if (!window || indexPath.row >= static_cast<long>(tripDataExArr_.size())) return;
    const auto& trip = tripDataExArr_.at(static_cast<std::size_t>(indexPath.row));
    auto cell = table->cellForRowAtIndexPath(indexPath);
    const CGRect row = table->rectForRowAtIndexPath(indexPath);
    const CGRect converted = table->convertRect(row, view()->superview());
    const CGFloat cellX = cell ? cell->frame().origin.x : 0;
    // The row narrowed by the cell's inset on both sides: with x at 10 and a width of 375 the
    // anchor is 355 wide. Without a cell the inset is 0.
    const CGRect anchor = CGRectMake(cellX, converted.origin.y, converted.size.width - 2 * cellX, row.size.height);
    const CGRect bounds = window->bounds();
    window->addSubview(
        TripExpenseListView::create(CGRectMake(0, 0, bounds.size.width, bounds.size.height), trip, anchor));
}
