/*
 * Shows the stored trips in a card over a dimmed background and lets one be chosen. create() reads
 * the trips once, builds the card below the view's lower edge and starts its slide into place. A
 * tap writes the trip's id and name into the shared expTripData_ and reloads the table, whose
 * cells work out their ticks from that object. Save hands the same object to the delegate, and
 * both buttons end in closeView().
 */
#include "reports/screens/TripListView.h"

#include <cmath>

#include "platform/graphics/UIFont.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "reports/screens/ReportScreenStyle.h"
#include "reports/screens/TickRow.h"
#include "shell/controls/ZVShadowTableViewCell.h"
#include "shell/popups/PopupAnimator.h"
#include "store/AppConstants.h"
#include "store/tables/TripDataTable.h"

namespace {
std::shared_ptr<UIButton> barButton(CGRect frame, const std::string& title) {
    auto button = std::make_shared<UIButton>(frame);
    button->setTitle(title, UIControlStateNormal);
    button->titleLabel()->setFont(UIFont::fontWithName("Verdana", 15));
    button->titleLabel()->setAdjustsFontSizeToFitWidth(true);
    button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    return button;
}
}  // namespace

// Building waits until a shared_ptr owns the view, because build() and openWithAnimation() call
// shared_from_this(), which throws std::bad_weak_ptr inside a constructor.
std::shared_ptr<TripListView> TripListView::create(CGRect frame, std::shared_ptr<ExportTripData> trip) {
    auto view = std::make_shared<TripListView>(Token{}, frame);
    view->setBackgroundColor(UIColor::clearColor());
    // The caller's object is kept rather than copied, so a tap writes straight into it; without
    // one, a fresh object gives the cells and taps something to work on.
    view->expTripData_ = trip ? std::move(trip) : std::make_shared<ExportTripData>();
    view->tripArray_ = TripDataTable().getAll();
    view->build();
    view->openWithAnimation(true);
    return view;
}

TripListView::TripListView(Token, CGRect frame) : UIView(frame) {}

void TripListView::build() {
    const CGSize size = bounds().size;
    // The card starts out of sight: in a view 800 high it lies at y 864 and is 400 high, and
    // openWithAnimation() brings it to y 64 with a height of 636.
    popupView_ =
        ReportScreenStyle::popupCard(CGRectMake(20, size.height + 64, size.width - 40, size.height * 0.5), 5, 3);
    addSubview(popupView_);

    const CGFloat width = popupView_->bounds().size.width;
    auto bar = std::make_shared<UIView>(CGRectMake(0, 0, width, 50));
    bar->setBackgroundColor(AppConstants::app_theme_color());
    popupView_->addSubview(bar);
    auto title = ReportScreenStyle::label(bar->bounds(), "Select Trip", 18);
    title->setTextAlignment(NSTextAlignment::Center);
    title->setTextColor(UIColor::whiteColor());
    bar->addSubview(title);
    // The view owns the buttons and they own these handlers, so a strong capture would be a cycle
    // that keeps the view alive.
    std::weak_ptr<TripListView> weak = std::static_pointer_cast<TripListView>(shared_from_this());
    cancelButton_ = barButton(CGRectMake(5, 0, 60, 50), "Cancel");
    cancelButton_->setAnswersEscape();
    cancelButton_->addTarget(UIControlEventTouchUpInside, [weak](const auto&) {
        if (auto self = weak.lock()) self->cancelButtonTapped();
    });
    bar->addSubview(cancelButton_);
    saveButton_ = barButton(CGRectMake(std::floor(width - 60 - 5), 0, 60, 50), "Save");
    saveButton_->layer()->setCornerRadius(5);
    saveButton_->addTarget(UIControlEventTouchUpInside, [weak](const auto&) {
        if (auto self = weak.lock()) self->saveButtonTapped();
    });
    bar->addSubview(saveButton_);

    tableView = ReportScreenStyle::insetGroupedTable(CGRectMake(0, 70, width, popupView_->bounds().size.height - 90));
    tableView->setDataSource(weak);
    tableView->setDelegate(weak);
    popupView_->addSubview(tableView);
}

void TripListView::openWithAnimation(bool animated) {
    const CGSize size = bounds().size;
    const CGRect target = CGRectMake(20, 64, size.width - 40, size.height - 164);
    std::weak_ptr<TripListView> weak = std::static_pointer_cast<TripListView>(shared_from_this());
    auto apply = [weak, target] {
        auto self = weak.lock();
        if (!self) return;
        self->setBackgroundColor(AppConstants::app_opaq_dark_color_withAlpha(0.7));
        self->popupView_->setAlpha(1);
        self->popupView_->setFrame(target);
    };
    if (!animated) {
        apply();
        return;
    }
    // The view may be gone before the half second is over, hence the weak captures.
    UIView::animateWithDuration(0.5, 0, 0.8, 0.8, UIViewAnimationOptionCurveLinear, apply, [weak, target](bool) {
        if (auto self = weak.lock()) self->popupView_->setFrame(target);
    });
}

// The delegate hears of the trip before the card closes. With no tap it gets the object as
// create() set it up, and if the delegate is gone the card just closes.
void TripListView::saveButtonTapped() {
    if (auto listener = delegate.lock()) listener->didTripSelected(expTripData_);
    closeView();
}

void TripListView::cancelButtonTapped() { closeView(); }

void TripListView::closeView() { PopupAnimator::closeStandard(shared_from_this(), shared_from_this(), popupView_); }

long TripListView::numberOfRowsInSection(const std::shared_ptr<UITableView>&, long) {
    return static_cast<long>(tripArray_.size());
}

std::shared_ptr<UITableViewCell> TripListView::cellForRowAtIndexPath(const std::shared_ptr<UITableView>& table,
                                                                     const NSIndexPath& indexPath) {
    const auto& trip = tripArray_.at(static_cast<std::size_t>(indexPath.row));
    // Names are compared, not ids, so two trips both called "Client visit" are ticked together
    // although only the tapped one's id is stored.
    auto cell = TickRow::cell(table, trip->tripName_, trip->tripName_ == expTripData_->t_name_);
    return ZVShadowTableViewCell::setMinimumShadowForCell(table, cell, indexPath);
}

CGFloat TripListView::heightForRowAtIndexPath(const std::shared_ptr<UITableView>&, const NSIndexPath&) { return 50; }
// UIKit's grouped tables read a height of 0 as a request for the default, so a tiny value stands
// for no header.
CGFloat TripListView::heightForHeaderInSection(const std::shared_ptr<UITableView>&, long) { return 0.001; }
CGFloat TripListView::heightForFooterInSection(const std::shared_ptr<UITableView>&, long) { return 20; }

void TripListView::didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& table, const NSIndexPath& indexPath) {
    if (tripArray_.empty()) return;
    const auto& trip = tripArray_.at(static_cast<std::size_t>(indexPath.row));
    // Id and name change together, and the reload is what moves the tick.
    expTripData_->t_id_ = trip->t_id_;
    expTripData_->t_name_ = trip->tripName_;
    table->reloadData();
}
