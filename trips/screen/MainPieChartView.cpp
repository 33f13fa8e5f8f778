/*
 * Builds the trip screen's header and feeds its pie. reloadPieData reads the stored MainViewData,
 * writes both amounts and fills slices_ at once; the chart is told to reload a moment later and
 * then fetches count, values and colours from this view, its data source. setMainViewData_ only
 * stores, so the data has to be set before reloadPieData, refreshPie or setMileageRate, which all
 * go through that reload. Taps on the two buttons go to a delegate held weakly and change nothing
 * here.
 */
#include "trips/screen/MainPieChartView.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/foundation/Dispatch.h"
#include "platform/graphics/UIFont.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/CATransition.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "shell/controls/CornerMarkView.h"
#include "shell/controls/MileConstants.h"
#include "shell/loaders/ActivityIndicatorWidget.h"
#include "shell/controls/ZVStringUtils.h"
#include "store/AppConstants.h"
#include "trips/maps/PlaceContainerView.h"
#include "store/MainViewData.h"
#include "store/ZVCurrencyList.h"

namespace {
// The colours are kept as functions, so each is asked for when a type is shown and not when the
// table is built.
struct TypeLook {
    const char* icon;
    std::shared_ptr<UIColor> (*text)();
    std::shared_ptr<UIColor> (*strip)();
};

// Matches the exact spelling, capital letter included; any other type gives null, which the caller
// has to check. The looks are static, so the pointer stays valid after the return.
const TypeLook* lookOf(const std::string& type) {
    static const TypeLook business{"m_business.png", &MileConstants::businessTextColor,
                                   &MileConstants::businessStripColor};
    static const TypeLook medical{"m_medical.png", &MileConstants::medicalTextColor,
                                  &MileConstants::medicalStripColor};
    static const TypeLook charity{"m_charity.png", &MileConstants::charityTextColor,
                                  &MileConstants::charityStripColor};
    static const TypeLook personal{"m_personal.png", &MileConstants::personalTextColor,
                                   &MileConstants::personalStripColor};
    if (type == "Business") return &business;
    if (type == "Medical") return &medical;
    if (type == "Charity") return &charity;
    if (type == "Personal") return &personal;
    return nullptr;
}

std::shared_ptr<UILabel> caption(const std::string& text) {
    auto label = std::make_shared<UILabel>();
    label->setText(text);
    label->setFont(UIFont::fontWithName("Avenir-Heavy", 15));
    label->setTextColor(AppConstants::app_title_gray_color());
    label->setTextAlignment(NSTextAlignment::Right);
    return label;
}
}  // namespace

std::shared_ptr<MainPieChartView> MainPieChartView::create(CGRect frame) {
    auto view = std::make_shared<MainPieChartView>(Token{}, frame);
    view->build();
    return view;
}

MainPieChartView::MainPieChartView(Token, CGRect frame) : UIView(frame) {}

std::array<long, 2> MainPieChartView::slicesFor(double deduction, double expenses) {
    // Both ends are excluded: 0 needs no scaling and 1 already rounds to a visible slice.
    auto between = [](double value) { return value > 0 && value < 1; };
    // Keeps the proportion of small amounts visible in a pie of whole numbers.
    if (between(deduction) || between(expenses)) {
        // Both grow by the same factor, so the proportion holds: 0.4 and 0.3 become 4 and 3
        // instead of 0 and 0, and 0.4 beside 25 becomes 4 and 250. Below 0.05 an amount still
        // rounds to 0.
        deduction *= 10;
        expenses *= 10;
    }
    return {std::lround(deduction), std::lround(expenses)};
}

void MainPieChartView::build() {
    const CGFloat W = bounds().size.width;
    const CGFloat H = bounds().size.height;
    pieFrameView_ = std::make_shared<UIView>(CGRectMake(15, 0, W - 30, H));
    pieFrameView_->setBackgroundColor(UIColor::whiteColor());
    setCardShadow(*pieFrameView_);
    pieFrameView_->layer()->setCornerRadius(7);
    addSubview(pieFrameView_);
    const CGFloat cardWidth = pieFrameView_->bounds().size.width;
    containerView_ = std::make_shared<UIView>(pieFrameView_->bounds());
    containerView_->setBackgroundColor(UIColor::clearColor());
    containerView_->setClipsToBounds(true);
    pieFrameView_->addSubview(containerView_);

    mileageTypeBtn_ = std::make_shared<UIButton>(CGRectMake(10, 10, cardWidth - 110, 35));
    mileageTypeBtn_->setBackgroundColor(UIColor::clearColor());
    std::weak_ptr<MainPieChartView> weak = std::static_pointer_cast<MainPieChartView>(shared_from_this());
    mileageTypeBtn_->addTarget(UIControlEventTouchUpInside, [weak](const auto&) {
        if (auto self = weak.lock()) self->mileageTypeBtnTapped();
    });
    mileageRateImgView_ = std::make_shared<UIImageView>(CGRectMake(0, 6, 23, 23));
    mileageRateImgView_->setContentMode(UIViewContentModeScaleAspectFit);
    mileageTypeBtn_->addSubview(mileageRateImgView_);
    mileageRateLbL_ = std::make_shared<UILabel>(CGRectMake(28, 0, cardWidth - 110 - 28, 35));
    mileageRateLbL_->setFont(UIFont::fontWithName("Avenir-Medium", 18));
    mileageRateLbL_->setTextAlignment(NSTextAlignment::Left);
    mileageRateLbL_->setBackgroundColor(UIColor::clearColor());
    mileageTypeBtn_->addSubview(mileageRateLbL_);
    containerView_->addSubview(mileageTypeBtn_);

    // In the order of slicesFor: blue for the deduction, yellow for the expenses.
    sliceColors_ = {AppConstants::pie_blue_color(), AppConstants::pie_yellow_color()};

    // The mark rounds only its top-left corner, with the card's; its other tips stay sharp.
    triangleView_ = std::make_shared<UIView>(CGRectMake(0, 0, 25, 25));
    triangleView_->setBackgroundColor(UIColor::clearColor());
    triangleView_->setClipsToBounds(true);
    triangleShapeLayer_ = std::make_shared<CornerMarkView>(triangleView_->bounds());
    triangleShapeLayer_->setOpaque(false);
    triangleShapeLayer_->setTopLeftCornerRadius(7);
    triangleShapeLayer_->setFillColor(MileConstants::noneStripColor());
    triangleView_->addSubview(triangleShapeLayer_);
    containerView_->addSubview(triangleView_);

    slices_.clear();
    // The order matters: rightSideView and createIndicator take their places from the pie's frame,
    // and reloadPieData writes to the labels rightSideView makes.
    createPieView();
    rightSideView();
    createButtons();
    createIndicator();
    reloadPieData();
}

// Also run by refreshPie, so everything that belongs to the chart, the ring and the hole included,
// is made here anew.
void MainPieChartView::createPieView() {
    pieChart_ = std::make_shared<PieChart>(CGRectMake(5, 45, 2 * kOuterRadius, 2 * kOuterRadius));
    pieChart_->setBackgroundColor(UIColor::clearColor());
    pieChart_->setDataSource(std::static_pointer_cast<MainPieChartView>(shared_from_this()));
    pieChart_->setStartPieAngle(2 * std::numbers::pi);
    pieChart_->setAnimationSpeed(1.0);
    pieChart_->setLabelRadius(0);
    pieChart_->setShowPercentage(false);
    pieChart_->setPieBackgroundColor(AppConstants::pie_bg_color());
    pieChart_->setUserInteractionEnabled(false);
    pieChart_->setLabelShadowColor(UIColor::clearColor());
    containerView_->addSubview(pieChart_);

    const CGPoint middle = CGPointMake(kOuterRadius, kOuterRadius);
    // The white disc added after it covers the ring up to radius 35, which leaves a shaded band 5
    // wide, from 35 to 40, over the slices. Both are circles because the corner radius is half the
    // side.
    ringCircle_ = std::make_shared<UIView>(
        CGRectMake(middle.x - kRingRadius, middle.y - kRingRadius, 2 * kRingRadius, 2 * kRingRadius));
    ringCircle_->layer()->setCornerRadius(kRingRadius);
    ringCircle_->setBackgroundColor(UIColor::colorWithWhite(0, 0.1));
    ringCircle_->setAlpha(0);
    pieChart_->addSubview(ringCircle_);
    auto inner = std::make_shared<UIView>(
        CGRectMake(middle.x - kInnerRadius, middle.y - kInnerRadius, 2 * kInnerRadius, 2 * kInnerRadius));
    inner->layer()->setCornerRadius(kInnerRadius);
    inner->setBackgroundColor(UIColor::whiteColor());
    pieChart_->addSubview(inner);
}

void MainPieChartView::rightSideView() {
    const CGFloat cardWidth = pieFrameView_->bounds().size.width;
    // A caption is sized to its text: its line starts at the top of its
    // 15-point slot and runs on below it, so that descenders show.
    auto place = [&](const std::shared_ptr<UILabel>& label, CGFloat y, CGFloat height) {
        const CGSize size = label->sizeThatFits(CGSizeMake(cardWidth, height));
        label->setFrame(CGRectMake(cardWidth - 15 - size.width, y, size.width, std::max(height, size.height)));
        containerView_->addSubview(label);
    };
    auto deductions = caption("Deductions");
    place(deductions, 55, 15);
    // What is left beside the pie: a card of 345 gives 345 - 150 - 10 - 15 = 170, so the label
    // runs from 160 to 330, 5 clear of the pie's frame, which ends at 155.
    const CGFloat amountWidth = cardWidth - pieChart_->frame().size.width - 10 - 15;
    deductionAmountLbl_ = std::make_shared<UILabel>(CGRectMake(cardWidth - 15 - amountWidth, 55 + 15 + 5,
                                                               amountWidth, 45));
    deductionAmountLbl_->setFont(UIFont::fontWithName("Avenir-Medium", 40));
    deductionAmountLbl_->setTextColor(AppConstants::app_textfield_text_color());
    deductionAmountLbl_->setTextAlignment(NSTextAlignment::Right);
    deductionAmountLbl_->setAdjustsFontSizeToFitWidth(true);
    deductionAmountLbl_->setText("$ 0.00");
    containerView_->addSubview(deductionAmountLbl_);
    const CGFloat expensesTop = CGRectGetMaxY(deductionAmountLbl_->frame()) + 20;
    place(caption("Expenses"), expensesTop, 15);
    expenseAmountLbl_ = std::make_shared<UILabel>(CGRectMake(cardWidth / 2 - 15, expensesTop + 15 + 5,
                                                             cardWidth / 2, 30));
    expenseAmountLbl_->setFont(UIFont::fontWithName("Avenir-Medium", 25));
    expenseAmountLbl_->setTextColor(AppConstants::app_textfield_text_color());
    expenseAmountLbl_->setTextAlignment(NSTextAlignment::Right);
    expenseAmountLbl_->setText("$ 0.00");
    containerView_->addSubview(expenseAmountLbl_);
}

void MainPieChartView::createButtons() {
    const CGFloat cardWidth = pieFrameView_->bounds().size.width;
    // The button is larger than the text it shows, 120 by 44 around 90 by 24, so taps beside the
    // text count too; the label takes no touches itself, so they reach the button.
    editBtn_ = std::make_shared<UIButton>(CGRectMake(cardWidth - 120, 0, 120, 44));
    editBtn_->setBackgroundColor(UIColor::clearColor());
    std::weak_ptr<MainPieChartView> weak = std::static_pointer_cast<MainPieChartView>(shared_from_this());
    editBtn_->addTarget(UIControlEventTouchUpInside, [weak](const auto&) {
        if (auto self = weak.lock()) self->editTripTapped();
    });
    auto text = std::make_shared<UILabel>(CGRectMake((120 - 90) / 2.0, (44 - 24) / 2.0, 90, 24));
    text->setBackgroundColor(UIColor::colorWithRed(235 / 255.0, 248 / 255.0, 250 / 255.0, 1));
    text->setText("Tap to edit");
    text->setTextColor(AppConstants::app_theme_color_dark());
    text->setFont(UIFont::fontWithName("Avenir-Medium", 15));
    text->layer()->setCornerRadius(5);
    text->setClipsToBounds(true);
    text->setTextAlignment(NSTextAlignment::Center);
    text->setUserInteractionEnabled(false);
    editBtn_->addSubview(text);
    containerView_->addSubview(editBtn_);
}

void MainPieChartView::createIndicator() {
    const CGFloat top = CGRectGetMaxY(pieChart_->frame()) - 10;
    dgIndiView_ = std::make_shared<ActivityIndicatorWidget>(7, AppConstants::greenColor(), 30);
    dgIndiView_->setFrame(CGRectMake(15, top, 35, 35));
    dgIndiView_->setHidden(true);
    dgIndiView_->startAnimating();
    containerView_->addSubview(dgIndiView_);
    inProgressLbl_ = std::make_shared<UILabel>(CGRectMake(55, top, 75, 35));
    inProgressLbl_->setText("In Progress");
    inProgressLbl_->setTextColor(AppConstants::greenColor());
    inProgressLbl_->setFont(UIFont::fontWithName("Avenir-Medium", 15));
    inProgressLbl_->setHidden(true);
    containerView_->addSubview(inProgressLbl_);
}

// With no data both amounts count as 0. The symbol is read at each call, so a changed currency
// shows at the next reload.
void MainPieChartView::reloadPieData() {
    const double deduction = mainViewData_m ? mainViewData_m->deductions_ : 0;
    const double expenses = mainViewData_m ? mainViewData_m->tripExpenses_ : 0;
    const std::string symbol = ZVCurrencyList::currentCurrencySymbol();
    deductionAmountLbl_->setText(deductionText_.text(symbol, deduction));
    expenseAmountLbl_->setText(expenseText_.text(symbol, expenses));
    fadeInNewText(deductionAmountLbl_);
    fadeInNewText(expenseAmountLbl_);
    const auto values = slicesFor(deduction, expenses);
    // Set at once, while the chart is told to read them only at the delayed reload below; when two
    // calls come close together, both reloads show the newer values.
    slices_.assign(values.begin(), values.end());
    std::weak_ptr<MainPieChartView> weak = std::static_pointer_cast<MainPieChartView>(shared_from_this());
    // The ring fades in from half a second on, over one second. The delayed blocks hold the view
    // weakly, as it may be gone by then, and look up ringCircle_ and pieChart_ only when they run,
    // so after refreshPie they act on the new ones.
    dispatch_after_main(0.5, [weak] {
        auto self = weak.lock();
        if (!self) return;
        auto ring = self->ringCircle_;
        UIView::animateWithDuration(1.0, 0, 1.0, 1.0, UIViewAnimationOptionCurveLinear,
                                    [ring] { ring->setAlpha(1); }, nullptr);
    });
    // Written second but due first, 0.2 seconds before the ring starts to show.
    dispatch_after_main(0.3, [weak] {
        if (auto self = weak.lock()) self->pieChart_->reloadData();
    });
}

// Adding under the one key kCATransition replaces a fade still running, so quick reloads don't
// pile up.
void MainPieChartView::fadeInNewText(const std::shared_ptr<UILabel>& label) {
    label->layer()->addAnimation(CATransition::fade(0.4, kCAMediaTimingFunctionEaseIn), kCATransition);
}

// The old chart has to leave containerView_ first, as createPieView only adds a new one and would
// leave both on show. The new ring starts invisible and is faded in by the reload.
void MainPieChartView::refreshPie() {
    pieChart_->removeFromSuperview();
    pieChart_.reset();
    createPieView();
    reloadPieData();
}

// The purpose is shown if there is one, otherwise the type. For a type lookOf does not know, only
// the text changes: icon, text colour and corner mark stay as they were.
void MainPieChartView::setMileageRate(const std::string& type, const std::string& purpose) {
    reloadPieData();
    mileageRateLbL_->setText(purpose.empty() ? type : purpose);
    const TypeLook* look = lookOf(type);
    if (!look) return;
    mileageRateImgView_->setImage(UIImage::imageNamed(look->icon));
    mileageRateLbL_->setTextColor(look->text());
    triangleShapeLayer_->setFillColor(look->strip());
}

// Leaves the corner mark and the amounts alone; a later setMileageRate with a known type replaces
// icon, text and colour.
void MainPieChartView::setPendingMileageRate() {
    mileageRateImgView_->setImage(UIImage::imageNamed("m_personal.png"));
    mileageRateLbL_->setText("Pending...");
    mileageRateLbL_->setTextColor(MileConstants::pendingTextColor());
}

void MainPieChartView::activityAnimate(bool animate) {
    animating_ = animate;
    if (animate) dgIndiView_->startAnimating();
    else dgIndiView_->stopAnimating();
    dgIndiView_->setHidden(!animate);
    inProgressLbl_->setHidden(!animate);
}

void MainPieChartView::showHideMileageLabel(bool hide) { mileageRateLbL_->setHidden(hide); }

void MainPieChartView::mileageTypeBtnTapped() {
    if (auto delegate = delegate_.lock()) delegate->didMileageButtonTapped(mileageTypeBtn_);
}

void MainPieChartView::editTripTapped() {
    if (auto delegate = delegate_.lock()) delegate->didEditButtonTapped(editBtn_);
}

long MainPieChartView::numberOfSlicesInPieChart(const PieChart&) { return static_cast<long>(slices_.size()); }

// at throws on an index outside the slices; a negative one becomes huge through the cast and
// throws too.
double MainPieChartView::valueForSliceAtIndex(const PieChart&, long index) {
    return static_cast<double>(slices_.at(static_cast<std::size_t>(index)));
}

// Wraps round past the last colour, so index 2 would get the first again. build fills sliceColors_
// before the chart exists, so the remainder is not taken by 0.
std::shared_ptr<UIColor> MainPieChartView::colorForSliceAtIndex(const PieChart&, long index) {
    return sliceColors_[static_cast<std::size_t>(index) % sliceColors_.size()];
}
