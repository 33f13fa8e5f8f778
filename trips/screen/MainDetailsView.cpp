/*
 * Builds the trip card in code, fills it from two sources and passes the user's edits on. The
 * distance comes from the MainViewData handed to setMainViewData, the times and the date from the
 * trip kept by setTripDataEx, which only stores it: the trip has to be set before setMainViewData
 * and refreshMapView for either to show it. The expense and notes editors report back to the card
 * as their delegate; the card then changes the shared trip in place and hands it on through
 * updateData.
 */
#include "trips/screen/MainDetailsView.h"

#include <cmath>

#include "catalog/services/ExpenseTotals.h"
#include "platform/foundation/NSLocale.h"
#include "platform/foundation/NSTimeZone.h"
#include "platform/graphics/UIFont.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "shell/controls/ZVParentViewController.h"
#include "store/AppConstants.h"
#include "store/MainViewData.h"
#include "store/TripDataEx.h"
#include "store/ZVDateTimeUtils.h"
#include "store/ZVMetricConvertor.h"
#include "store/repository/TripDataDBInterface.h"
#include "tracking/recording/TripUpdater.h"
#include "trips/maps/PlaceContainerView.h"
#include "trips/maps/ZVMapSmallView.h"

namespace {
// Used twice on each side, around the card and again inside it: a view 375 wide gives a card of
// 345, a content width of 315 and columns of 105.
constexpr CGFloat kPad = 15;
constexpr CGFloat kRowHeight = 30;

std::shared_ptr<UILabel> cardLabel(CGRect frame, const char* font, CGFloat size, NSTextAlignment alignment) {
    auto label = std::make_shared<UILabel>(frame);
    label->setFont(UIFont::fontWithName(font, size));
    label->setTextColor(AppConstants::app_tablecell_text_color());
    label->setTextAlignment(alignment);
    return label;
}

std::shared_ptr<UILabel> smallCaption(CGRect frame, const std::string& text) {
    auto label = cardLabel(frame, "Avenir-Medium", 13, NSTextAlignment::Left);
    label->setText(text);
    label->setTextColor(AppConstants::app_title_gray_color());
    return label;
}

std::shared_ptr<UIButton> cardButton(CGRect frame, const std::string& title) {
    auto button = std::make_shared<UIButton>(frame);
    button->setTitle(title, UIControlStateNormal);
    button->setTitleColor(AppConstants::app_theme_color(), UIControlStateNormal);
    button->titleLabel()->setFont(UIFont::fontWithName("Avenir-Medium", 16));
    button->layer()->setBorderWidth(1);
    button->layer()->setBorderColor(AppConstants::app_theme_color());
    button->layer()->setCornerRadius(5);
    return button;
}
}  // namespace

std::shared_ptr<MainDetailsView> MainDetailsView::create(CGRect frame) {
    // Two steps, because setupView calls shared_from_this, which works only once a shared_ptr owns
    // the view; in the constructor it would throw.
    auto view = std::make_shared<MainDetailsView>(Token{}, frame);
    view->setupView();
    return view;
}

MainDetailsView::MainDetailsView(Token, CGRect frame) : UIView(frame) {}

// The layout of the interface file "MainDetailsView": the figures in two
// rows, the two buttons, the map below.
void MainDetailsView::setupView() {
    const CGFloat width = bounds().size.width;
    bgView_ = std::make_shared<UIView>(bounds());
    // The shadow and the rounded clipping sit on two views: a layer that clips to its bounds would
    // cut off its own shadow.
    setCardShadow(*bgView_);
    addSubview(bgView_);
    containerView_ = std::make_shared<UIView>(CGRectMake(kPad, 0, width - 2 * kPad, bounds().size.height));
    containerView_->setBackgroundColor(UIColor::whiteColor());
    containerView_->layer()->setCornerRadius(7);
    containerView_->setClipsToBounds(true);
    bgView_->addSubview(containerView_);
    const CGFloat inner = containerView_->bounds().size.width - 2 * kPad;
    const CGFloat third = inner / 3;

    containerView_->addSubview(smallCaption(CGRectMake(kPad, 10, third, 18), "Distance"));
    containerView_->addSubview(smallCaption(CGRectMake(kPad + third, 10, third, 18), "Start"));
    containerView_->addSubview(smallCaption(CGRectMake(kPad + 2 * third, 10, third, 18), "End"));
    distanceLbl_ = cardLabel(CGRectMake(kPad, 28, 70, kRowHeight), "Avenir-Heavy", 20, NSTextAlignment::Left);
    unitLbl_ = cardLabel(CGRectMake(kPad + 72, 32, 30, kRowHeight - 4), "Avenir-Medium", 14, NSTextAlignment::Left);
    originTimeLbl_ =
        cardLabel(CGRectMake(kPad + third, 28, third, kRowHeight), "Avenir-Heavy", 18, NSTextAlignment::Left);
    destTimeLbl_ =
        cardLabel(CGRectMake(kPad + 2 * third, 28, third, kRowHeight), "Avenir-Heavy", 18, NSTextAlignment::Left);
    containerView_->addSubview(smallCaption(CGRectMake(kPad, 64, inner, 18), "Date"));
    startDateLbl_ = cardLabel(CGRectMake(kPad, 82, inner / 2, kRowHeight), "Avenir-Heavy", 18, NSTextAlignment::Left);
    for (const auto& label : {distanceLbl_, unitLbl_, originTimeLbl_, destTimeLbl_, startDateLbl_})
        containerView_->addSubview(label);

    // The card owns its buttons and they hold these handlers, so a strong pointer here would be a
    // cycle that keeps the card alive.
    std::weak_ptr<MainDetailsView> weak = std::static_pointer_cast<MainDetailsView>(shared_from_this());
    // Measured from the right edge of the content: 200 is two buttons of 95 with a gap of 10
    // between them.
    expenseBtn_ = cardButton(CGRectMake(kPad + inner - 200, 82, 95, kRowHeight), "+ Expense");
    expenseBtn_->addTarget(UIControlEventTouchUpInside, [weak](const auto&) {
        if (auto self = weak.lock()) self->expBtnTapped();
    });
    notesBtn_ = cardButton(CGRectMake(kPad + inner - 95, 82, 95, kRowHeight), "Notes");
    notesBtn_->addTarget(UIControlEventTouchUpInside, [weak](const auto&) {
        if (auto self = weak.lock()) self->notesBtnTapped();
    });
    containerView_->addSubview(expenseBtn_);
    containerView_->addSubview(notesBtn_);

    const CGFloat mapTop = 125;
    // At least 120 high even in a short card: a height of 300 leaves 175 for the map, one of 200
    // would leave 75 and gets 120, with the rest cut off by the clipping container.
    mapView_ = ZVMapSmallView::create(
        CGRectMake(0, mapTop, containerView_->bounds().size.width, std::max<CGFloat>(bounds().size.height - mapTop, 120)));
    // The map stays hidden until the first trip is drawn.
    mapView_->setHidden(true);
    containerView_->addSubview(mapView_);
}

// Only heights follow a new size of the view, apart from the background, which takes the whole
// bounds; the widths and columns stay as setupView worked them out. The map keeps the same lower
// limit of 120 as there.
void MainDetailsView::layoutSubviews() {
    bgView_->setFrame(bounds());
    CGRect card = containerView_->frame();
    card.size.height = bounds().size.height;
    containerView_->setFrame(card);
    CGRect map = mapView_->frame();
    map.size.height = std::max<CGFloat>(card.size.height - map.origin.y, 120);
    mapView_->setFrame(map);
}

void MainDetailsView::setMainViewData(const std::shared_ptr<MainViewData>& data) {
    mainViewData_ = data;
    const double meters = data && data->meters_ ? data->meters_->doubleValue() : 0;
    distanceLbl_->setText(distanceText_.text(ZVMetricConvertor::getMetersConverted(meters)));
    unitLbl_->setText(ZVMetricConvertor::unitText());
    const auto* trip = tDataEx_ && tDataEx_->tData_ ? tDataEx_->tData_.get() : nullptr;
    const bool started = trip && trip->startDate_;
    const bool ended = trip && trip->endDate_;
    // The dates are written in the current locale and zone: their texts stay
    // while those do and the start (the end's minute) does.
    const std::string locale = started || ended ? NSLocale::currentLocale().identifier() : std::string();
    const NSTimeZone zone = NSTimeZone::localTimeZone();
    if (started) {
        const NSDate start = *trip->startDate_;
        const double key = start.timeIntervalSince1970();
        if (!keptStart_ || !keptStart_->holds(key, locale, zone.name()))
            keptStart_ = KeptDateTexts{key, locale, zone.name(), ZVDateTimeUtils::timeStringFromDate(start),
                                       ZVDateTimeUtils::stringFromDate(start)};
    }
    if (ended) {
        const NSDate end = *trip->endDate_;
        // Whole minutes of local wall-clock time. With an offset of 19800 seconds, ends at 1000
        // and 1010 give 20800 / 60 and 20810 / 60, both floored to 346, so the text stays; 1040
        // gives 347 and it is written again.
        const double minute = std::floor((end.timeIntervalSince1970() + zone.secondsFromGMTForDate(end)) / 60);
        if (!keptEnd_ || !keptEnd_->holds(minute, locale, zone.name()))
            keptEnd_ = KeptDateTexts{minute, locale, zone.name(), ZVDateTimeUtils::timeStringFromDate(end), ""};
    }
    // Kept texts are read only when their date exists, as the blocks above have then filled them.
    // Without a date the label is emptied, but the kept text stays for a later call.
    originTimeLbl_->setText(started ? keptStart_->time : "");
    destTimeLbl_->setText(ended ? keptEnd_->time : "");
    startDateLbl_->setText(started ? keptStart_->day : "");
}

// The map is unhidden even when the drawing is put off. mapOwed_ is worked out anew at each call,
// so a drawing that goes ahead also clears the debt; a trip not being recorded is drawn at once,
// window or not.
void MainDetailsView::refreshMapView() {
    mapView_->setHidden(false);
    const bool recording = tDataEx_ && tDataEx_->tData_ && tDataEx_->tData_->statusType_ == "Inprogress";
    // A replay records for hours with the card on no screen: nothing is read
    // or drawn for it until the card is on one.
    mapOwed_ = recording && !window();
    if (mapOwed_) return;
    if (recording) {
        // A trip being recorded has no end yet: the map shows where it
        // started and the route driven so far, drawn from the points
        // recorded, never asked of the web at every step. The origin is a
        // copy, as the drawing may place a missing coordinate on it.
        const auto& origin = tDataEx_->originPlaceData_;
        mapView_->setOriginPlaceData(origin ? std::make_shared<PlaceData>(*origin) : nullptr);
        mapView_->setDestPlaceData(nullptr);
        // The points not written yet count too, when they are this trip's.
        mapView_->setTripRouteData(routeSoFar_.of(tDataEx_->tData_->t_id_, TripUpdater::instance().locationBuffer()));
        // The route grows at every step; the map is drawn when the screen is.
        mapView_->refreshMapViewWhenDrawn();
        return;
    }
    mapView_->setOriginPlaceData(tDataEx_ ? tDataEx_->originPlaceData_ : nullptr);
    mapView_->setDestPlaceData(tDataEx_ ? tDataEx_->destinationPlaceData_ : nullptr);
    mapView_->setTripRouteData(tDataEx_ ? tDataEx_->tRouteData_ : nullptr);
    mapView_->refreshMapView();
}

// Also called when the card leaves its window, hence the second test. refreshMapView resets
// mapOwed_, so coming back without a new debt draws nothing.
void MainDetailsView::didMoveToWindow() {
    UIView::didMoveToWindow();
    if (mapOwed_ && window()) refreshMapView();
}

void MainDetailsView::mapViewTapped() { mapView_->mapViewTapped(); }

// The editor is added to the window, so without one nothing opens. The button's rect is converted
// with a null target, which means window coordinates.
void MainDetailsView::expBtnTapped() {
    auto window = this->window();
    if (!window || !tDataEx_) return;
    const CGRect rect = expenseBtn_->superview()->convertRect(expenseBtn_->frame(), nullptr);
    auto editor = ExpenseDetailsView::create(window->bounds(), rect, nullptr);
    editor->setDelegate(std::static_pointer_cast<MainDetailsView>(shared_from_this()));
    editor->setIsEdit_(false);
    window->addSubview(editor);
}

// The same expense object goes into the full list and into the insert list. It has to be in the
// full list before totalOfExpenses runs, or the total would leave it out; updateData comes last,
// so that the delegate gets the finished change.
void MainDetailsView::didSaveTripExpense(const std::shared_ptr<ExpenseData>& expense) {
    if (!expense || !tDataEx_ || !tDataEx_->tData_) return;
    auto& trip = *tDataEx_;
    if (!trip.consolidatedExpenseList_) trip.consolidatedExpenseList_ = std::make_shared<ConsolidatedExpenseList>();
    trip.expenseDataList_.push_back(expense);
    trip.tData_->totalExpense_ = totalOfExpenses(trip.expenseDataList_);
    trip.consolidatedExpenseList_->insertExpenseList_.push_back(expense);
    updateData();
}

void MainDetailsView::notesBtnTapped() {
    auto window = this->window();
    if (!window || !tDataEx_ || !tDataEx_->tData_) return;
    const CGRect frame = notesBtn_->superview()->convertRect(notesBtn_->frame(), nullptr);
    const CGRect cell = CGRectMake(CGRectGetMidX(frame), frame.origin.y, frame.size.width, frame.size.height);
    auto notes = TripNotesView::create(AppConstants::appPageFrame(), cell);
    notes->setDelegate_(std::static_pointer_cast<MainDetailsView>(shared_from_this()));
    notes->setNotes(tDataEx_->tData_->notes_);
    window->addSubview(notes);
}

// The text replaces the trip's notes as a whole, so an empty one clears them.
void MainDetailsView::didTripNotesEntered(const std::string& notes) {
    if (!tDataEx_ || !tDataEx_->tData_) return;
    tDataEx_->tData_->notes_ = notes;
    updateData();
}

// The delegate is held weakly: once it is gone, the change stays in the trip and nobody is told.
void MainDetailsView::updateData() {
    if (auto delegate = delegate_.lock()) delegate->didUpdateTripDataEx(tDataEx_);
}
