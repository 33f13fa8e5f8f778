/*
 * Builds a ring chart from the platform's pie and two discs laid over its centre, and feeds the
 * pie its slices. create() sets the sizes first and builds the chart second, because the frames
 * come from the radii. The view is the chart's data source, so the values a host sets reach the
 * pie through the callbacks at the end. reloadData() replaces the chart and then brings the ring
 * back with a delayed fade.
 */
#include "reports/screens/PieChartView.h"

#include <cmath>

#include "platform/foundation/Dispatch.h"
#include "platform/graphics/UIFont.h"
#include "store/AppConstants.h"

namespace {
std::shared_ptr<UIColor> rgb(int r, int g, int b) { return UIColor::colorWithRed(r / 255.0, g / 255.0, b / 255.0, 1); }

// A square of `radius` centred in `area`, rounded into a disc.
void placeDisc(UIView& disc, CGRect area, double radius) {
    // In an area 320 wide and 150 high, a radius of 40 gives an 80 by 80 square at (120, 35).
    disc.setFrame(CGRectMake((area.size.width - 2 * radius) / 2, (area.size.height - 2 * radius) / 2, 2 * radius,
                             2 * radius));
    disc.layer()->setCornerRadius(radius);
}
}  // namespace

std::vector<std::shared_ptr<UIColor>> PieChartView::getSliceColors() {
    return {rgb(255, 112, 7),   rgb(230, 242, 109), rgb(11, 125, 227), rgb(255, 56, 17),
            rgb(110, 219, 243), rgb(227, 90, 184),  rgb(255, 234, 58), rgb(22, 223, 36)};
}

std::shared_ptr<PieChartView> PieChartView::create(CGRect frame) {
    auto view = std::make_shared<PieChartView>(Token{}, frame);
    view->initPieProperties();
    view->createPieView();
    return view;
}

PieChartView::PieChartView(Token, CGRect frame) : UIView(frame) {}

void PieChartView::initPieProperties() {
    sliceColors_ = getSliceColors();
    outerCircleRadius_ = 75;
    ringCircleRadius_ = 40;
    innerCircleRadius_ = 35;
    labelRadius_ = outerCircleRadius_ + 15;
    labelFont_ = 13;
}

void PieChartView::createPieView() {
    if (!pieChart_) {
        pieChart_ = std::make_shared<PieChart>(CGRectMake(0, 20, bounds().size.width, 2 * outerCircleRadius_));
        pieChart_->setBackgroundColor(UIColor::clearColor());
        // shared_from_this() needs an owning shared_ptr, so this runs from create() and not from
        // the constructor.
        auto self = std::static_pointer_cast<PieChartView>(shared_from_this());
        pieChart_->setDataSource(self);
        pieChart_->setDelegate(self);
        pieChart_->setStartPieAngle(2 * M_PI);
        pieChart_->setAnimationSpeed(1.0);
        pieChart_->setLabelRadius(labelRadius_);
        pieChart_->setShowPercentage(true);
        pieChart_->setLabelFont(UIFont::fontWithName("Avenir-Medium", labelFont_));
        pieChart_->setLabelColor(AppConstants::app_tablecell_text_color());
        pieChart_->setPieBackgroundColor(AppConstants::app_background_color());
        pieChart_->setLabelShadowColor(UIColor::clearColor());
        pieChart_->setUserInteractionEnabled(false);
        addSubview(pieChart_);
    }
    const CGRect area = pieChart_->bounds();
    // The ring view is reused and moves to the new chart. It starts invisible, and the inner disc
    // added after it covers all but its outer 5 points (40 - 35).
    if (!ringCircle_) ringCircle_ = std::make_shared<UIView>();
    placeDisc(*ringCircle_, area, ringCircleRadius_);
    ringCircle_->setBackgroundColor(UIColor::colorWithWhite(0, 0.1));
    ringCircle_->setAlpha(0);
    pieChart_->addSubview(ringCircle_);
    innerCircle_ = std::make_shared<UIView>();
    placeDisc(*innerCircle_, area, innerCircleRadius_);
    innerCircle_->setBackgroundColor(UIColor::whiteColor());
    pieChart_->addSubview(innerCircle_);
}

void PieChartView::reloadData() {
    if (pieChart_) pieChart_->removeFromSuperview();
    // With the pointer cleared, createPieView() builds a new chart instead of keeping the old one.
    pieChart_.reset();
    createPieView();
    std::weak_ptr<PieChartView> weak = std::static_pointer_cast<PieChartView>(shared_from_this());
    dispatch_after_main(0.5, [weak] {
        if (auto self = weak.lock()) self->showRingCircle();
    });
    pieChart_->reloadData();
}

void PieChartView::showRingCircle() {
    auto ring = ringCircle_;
    UIView::animateWithDuration(1.0, 0, 1.0, 1.0, UIViewAnimationOptionCurveLinear, [ring] { ring->setAlpha(1); },
                                nullptr);
}

long PieChartView::numberOfSlicesInPieChart(const PieChart&) { return static_cast<long>(slices_.size()); }

double PieChartView::valueForSliceAtIndex(const PieChart&, long index) {
    // at() throws for an index outside the slices.
    return static_cast<float>(slices_.at(static_cast<std::size_t>(index)));
}

std::shared_ptr<UIColor> PieChartView::colorForSliceAtIndex(const PieChart&, long index) {
    // Without this check an empty colour list would make the modulo divide by zero. With eight
    // colours, slice 9 takes colour 1.
    if (sliceColors_.empty()) return nullptr;
    return sliceColors_[static_cast<std::size_t>(index) % sliceColors_.size()];
}
