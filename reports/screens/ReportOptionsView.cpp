/*
 * Shows a pop-up card whose rows switch the optional report fields of a query on and off. create()
 * has the registered builder make the card and the table, connects the table to the view and
 * queues the opening animation. A tap changes the option inside the shared query at once, and the
 * table is reloaded to match. Done then hands that same query to the delegate and closes the
 * pop-up.
 */
#include "reports/screens/ReportOptionsView.h"

#include "platform/foundation/Dispatch.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "reports/screens/ReportScreenStyle.h"
#include "shell/controls/ZVShadowTableViewCell.h"
#include "shell/popups/PopupAnimator.h"
#include "store/AppConstants.h"

namespace {
// Holds the 50 point bar and a 210 point table; the header of 70 and two rows of 50 take 170 of
// that, so scrolling can be off.
constexpr CGFloat kCardHeight = 260;
constexpr CGFloat kBarHeight = 50;

NibRegistry::Objects build(ReportOptionsView& owner) {
    const CGSize size = owner.bounds().size;
    const CGRect area = owner.area_;
    auto root = std::make_shared<UIView>(CGRectMake(0, 0, size.width, size.height));
    // Centred in the area, not in the whole frame: an area 375 wide and 660 high gives a card 335
    // wide, 20 in and 200 down.
    auto card = std::make_shared<UIView>(CGRectMake(
        area.origin.x + 20, area.origin.y + (area.size.height - kCardHeight) / 2, area.size.width - 40, kCardHeight));
    card->setBackgroundColor(AppConstants::app_background_color());
    card->layer()->setCornerRadius(5);
    card->setClipsToBounds(true);
    root->addSubview(card);
    const CGFloat width = card->bounds().size.width;
    auto bar = ReportScreenStyle::popupTitleBar(CGRectMake(0, 0, width, kBarHeight), 0, "Report Options", "Done", 65, 5);
    bar.done->addTarget(UIControlEventTouchUpInside,
                        [&owner](const std::shared_ptr<UIControl>& sender) { owner.doneButtonTapped(sender); });
    card->addSubview(bar.bar);
    auto table = std::make_shared<UITableView>(CGRectMake(0, kBarHeight, width, kCardHeight - kBarHeight),
                                               UITableViewStyleInsetGrouped);
    table->setScrollEnabled(false);
    card->addSubview(table);
    // The owner keeps weak pointers to both; the card and the table live through the returned
    // root.
    owner.popupView_ = card;
    owner.tableView_ = table;
    return {root};
}
}  // namespace

void registerReportOptionsViewNib() {
    if (!NibRegistry::hasNib("ReportOptionsView"))
        NibRegistry::registerNib<ReportOptionsView>("ReportOptionsView", build);
}

std::shared_ptr<ReportOptionsView> ReportOptionsView::create(CGRect frame, const std::shared_ptr<ReportQuery>& query) {
    auto view = std::make_shared<ReportOptionsView>(Token{}, AppConstants::popupPlacement(frame));
    view->reportQuery_ = query;
    registerReportOptionsViewNib();
    // build() has set popupView_ and tableView_ on the view by the time this returns.
    view->bgView_ = NibRegistry::loadNibNamed("ReportOptionsView", view.get()).back();
    view->bgView_->setFrame(view->bounds());
    view->addSubview(view->bgView_);
    if (auto table = view->tableView_.lock()) {
        table->setDataSource(view);
        table->setDelegate(view);
        table->setBackgroundColor(UIColor::clearColor());
        ReportScreenStyle::setSoftShadow(*table);
    }
    std::weak_ptr<ReportOptionsView> weak = view;
    // Runs after create() has returned, so the caller can set the delegate and add the view to a
    // window before the pop-up opens.
    dispatch_async_main([weak] {
        auto self = weak.lock();
        if (!self) return;
        if (auto table = self->tableView_.lock()) table->reloadData();
        self->openInAnimation();
    });
    return view;
}

ReportOptionsView::ReportOptionsView(Token, const AppConstants::PopupPlacement& place)
    : UIView(place.frame), area_(place.area) {}

void ReportOptionsView::openInAnimation() { PopupAnimator::openStandard(bgView_, popupView_.lock()); }

void ReportOptionsView::doneButtonTapped(const std::shared_ptr<UIControl>&) {
    // The query already carries the changes made by the taps, so nothing is copied back here.
    if (auto listener = reportOptionDelegate_.lock()) listener->didSelectReportOptions(reportQuery_);
    closeInAnimation();
}

void ReportOptionsView::closeInAnimation() {
    PopupAnimator::closeStandard(shared_from_this(), bgView_, popupView_.lock());
}

long ReportOptionsView::numberOfRowsInSection(const std::shared_ptr<UITableView>&, long) {
    // At most two rows, so three options still show two. Without a query there are none, which
    // keeps the row callbacks from using a null pointer.
    return reportQuery_ ? static_cast<long>(std::min<std::size_t>(reportQuery_->reportOptionsArr_.size(), 2)) : 0;
}

std::shared_ptr<UITableViewCell> ReportOptionsView::cellForRowAtIndexPath(const std::shared_ptr<UITableView>& table,
                                                                          const NSIndexPath& indexPath) {
    auto cell = table->dequeueReusableCellWithIdentifier("kCellIdentifier");
    if (!cell) {
        cell = std::make_shared<UITableViewCell>(UITableViewCellStyleDefault, "kCellIdentifier");
        cell->setSelectionStyle(UITableViewCellSelectionStyleNone);
        auto tick = UIImage::imageNamed("tickIcon");
        // Without the image an empty view takes its place, so accessoryView() below is not null.
        auto accessory = tick ? std::make_shared<UIImageView>(tick)
                              : std::make_shared<UIImageView>(CGRectMake(0, 0, 13.5, 10.5));
        cell->setAccessoryView(accessory);
    }
    const auto& option = reportQuery_->reportOptionsArr_.at(static_cast<std::size_t>(indexPath.row));
    cell->textLabel()->setText(option->name_);
    cell->textLabel()->setFont(ReportScreenStyle::avenir(17));
    // Set on each pass, since a reused cell keeps the tick of its former option.
    cell->accessoryView()->setHidden(!option->isSelected_);
    return ZVShadowTableViewCell::setMinimumShadowForCell(table, cell, indexPath);
}

std::string ReportOptionsView::titleForHeaderInSection(const std::shared_ptr<UITableView>&, long) {
    return "Check the optional fields below to show in the report";
}

CGFloat ReportOptionsView::heightForRowAtIndexPath(const std::shared_ptr<UITableView>&, const NSIndexPath&) {
    return 50;
}
CGFloat ReportOptionsView::heightForHeaderInSection(const std::shared_ptr<UITableView>&, long) { return 70; }

std::shared_ptr<UIView> ReportOptionsView::viewForHeaderInSection(const std::shared_ptr<UITableView>& table,
                                                                  long section) {
    const CGFloat width = table->bounds().size.width;
    auto header = std::make_shared<UIView>(CGRectMake(0, 0, width, 70));
    auto title = ReportScreenStyle::label(CGRectMake(15, 10, width - 30, 55), titleForHeaderInSection(table, section), 15);
    title->setNumberOfLines(2);
    title->setTextColor(AppConstants::app_tablecell_text_color());
    header->addSubview(title);
    return header;
}

void ReportOptionsView::didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& table,
                                                const NSIndexPath& indexPath) {
    // No animation, because the reload below redraws the rows right away.
    table->deselectRowAtIndexPath(indexPath, false);
    auto& option = reportQuery_->reportOptionsArr_.at(static_cast<std::size_t>(indexPath.row));
    // The option object belongs to the query, so the new state is there for Done without a
    // separate save step.
    option->isSelected_ = !option->isSelected_;
    table->reloadData();
}
