/*
 * Shows a small card of choices over a dimmed page and tells the delegate which one was tapped.
 * The factory fills in the state, builds the subviews from a placement and starts the opening
 * animation, and the caller adds the returned view to a superview. The rows, labels and ticks
 * share one index, which a row's tap passes back to look up its text. A choice, a tap outside the
 * card and Escape all end in the same closing step, which runs once and takes the view off its
 * superview when the animation is over.
 */
#include "trips/history/HistoryFilterView.h"

#include "platform/graphics/CGContext.h"
#include "platform/graphics/UIFont.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "store/AppConstants.h"

namespace {
constexpr CGFloat kTickWidth = 13.5;
constexpr CGFloat kTickHeight = 10.5;
}  // namespace

std::shared_ptr<HistoryFilterView> HistoryFilterView::create(CGRect frame, double yPos, const std::string& type) {
    const auto place = AppConstants::popupPlacement(frame);
    auto view = std::make_shared<HistoryFilterView>(Token{}, place.frame);
    view->yPos_ = yPos;
    // Must be set before build(), which ends by marking the row whose text equals it.
    view->selectedType_ = type;
    // Under the period's title, which is centred on the page.
    const CGFloat middle = CGRectGetMidX(place.area);
    // The pointer is 10 wide, so starting 5 left of the middle centres it. With yPos 64 it spans
    // 59 to 69 while the card starts at 64, so the open card covers its lower half.
    view->build({"Filter by", {"Day", "Month", "Year"},
                 CGRectMake(middle - kPopupWidth / 2, yPos, kPopupWidth, kPopupHeight - 10),
                 CGPointMake(middle - 5, yPos - 5), false, true, 0.3, yPos});
    view->openWithAnimation();
    return view;
}

HistoryFilterView::HistoryFilterView(Token, CGRect frame) : UIView(frame) {}

// Needs the view to be owned by a shared_ptr already, because shared_from_this() is used here;
// that is why the factory calls it after construction and the constructor does not.
void HistoryFilterView::build(Placement placement) {
    placement_ = std::move(placement);
    filterTypeArr_ = placement_.entries;
    bgView_ = std::make_shared<UIView>(bounds());
    bgView_->setBackgroundColor(AppConstants::app_opaq_dark_color_withAlpha(0.7));
    bgView_->setAlpha(0);
    // The view owns the recognizers and their closures, so a strong pointer in them would form a
    // cycle and the view would never be freed.
    std::weak_ptr<HistoryFilterView> weak = std::static_pointer_cast<HistoryFilterView>(shared_from_this());
    bgView_->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([weak](const auto&) {
        if (auto self = weak.lock()) self->closeView();
    }));
    // Escape closes it as the tap on the dimmed area does.
    setEscapeAction([weak] {
        if (auto self = weak.lock()) self->closeView();
    });
    addSubview(bgView_);
    setTriangle();

    // The card starts with no height and grows to its placed frame. When it grows from the corner
    // it also starts with no width at its right edge: a card at x 60, 200 wide, starts at x 260
    // and opens to the left and down.
    CGRect closed = placement_.card;
    closed.size.height = 0;
    if (placement_.growFromCorner) {
        closed.origin.x += closed.size.width;
        closed.size.width = 0;
    }
    popupView_ = std::make_shared<UIView>(closed);
    popupView_->setBackgroundColor(UIColor::whiteColor());
    // The rows are laid out at full size while the card is still closed; clipping keeps them
    // hidden until it has grown over them.
    popupView_->setClipsToBounds(true);
    const auto& layer = popupView_->layer();
    layer->setCornerRadius(5);
    layer->setShadowColor(UIColor::blackColor());
    layer->setShadowOffset(CGSizeMake(0, 2));
    layer->setShadowRadius(3);
    layer->setShadowOpacity(0.07f);
    addSubview(popupView_);

    auto title = std::make_shared<UILabel>(CGRectMake(0, 0, kPopupWidth, kTitleHeight));
    title->setText(placement_.title);
    title->setFont(UIFont::fontWithName("Avenir-Medium", 17));
    title->setTextColor(AppConstants::app_navBar_title_color());
    title->setTextAlignment(NSTextAlignment::Center);
    title->setBackgroundColor(UIColor::whiteColor());
    title->setAdjustsFontSizeToFitWidth(true);
    popupView_->addSubview(title);

    for (std::size_t i = 0; i < filterTypeArr_.size(); ++i) {
        const CGFloat top = kTitleHeight + kRowHeight * static_cast<CGFloat>(i);
        auto row = std::make_shared<UIView>(CGRectMake(15, top, kPopupWidth - 15, kRowHeight));
        auto label = std::make_shared<UILabel>(CGRectMake(0, 0, kPopupWidth - 15, kRowHeight));
        label->setText(filterTypeArr_[i]);
        label->setFont(UIFont::fontWithName("Avenir-Medium", 15));
        row->addSubview(label);
        // The row itself starts 15 in from the card's left, so taking off 15 twice leaves the
        // tick's right edge 15 short of the card's right edge.
        auto tick = std::make_shared<UIImageView>(CGRectMake(kPopupWidth - 15 - 15 - kTickWidth,
                                                             (kRowHeight - kTickHeight) / 2, kTickWidth, kTickHeight));
        tick->setImage(UIImage::imageNamed("tickIcon"));
        row->addSubview(tick);
        const long index = static_cast<long>(i);
        row->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([weak, index](const auto&) {
            if (auto self = weak.lock()) self->filterTypeTapped(index);
        }));
        popupView_->addSubview(row);
        textLblArr_.push_back(label);
        tickImgArr_.push_back(tick);
    }
    markSelection();
}

namespace {
// The pointer above the card: its view's top middle, bottom left and bottom right.
class PointerTriangle : public UIView {
public:
    // Not opaque, so the page shows through the corners outside the triangle.
    explicit PointerTriangle(CGRect frame) : UIView(frame) { setOpaque(false); }
    void drawRect(CGContext& context) override {
        const CGRect box = bounds();
        context.setFillColor(UIColor::whiteColor());
        context.beginPath();
        context.moveToPoint(CGRectGetMidX(box), box.origin.y);
        context.addLineToPoint(CGRectGetMaxX(box), CGRectGetMaxY(box));
        context.addLineToPoint(box.origin.x, CGRectGetMaxY(box));
        context.closePath();
        context.fillPath();
    }
};
}  // namespace

void HistoryFilterView::setTriangle() {
    // A white triangle, tip up, standing on the card's top edge.
    triangleContainer_ = std::make_shared<PointerTriangle>(CGRectMake(placement_.pointer.x, placement_.pointer.y, 10, 10));
    triangleContainer_->setAlpha(placement_.fadePointer ? 0 : 1);
    addSubview(triangleContainer_);
}

// Compares the texts exactly; a selected type that matches no entry leaves every tick hidden.
// Relies on build() having added one label and one tick for each entry.
void HistoryFilterView::markSelection() {
    for (std::size_t i = 0; i < filterTypeArr_.size(); ++i) {
        const bool selected = filterTypeArr_[i] == selectedType_;
        textLblArr_[i]->setTextColor(selected ? AppConstants::app_theme_color()
                                              : UIColor::colorWithWhite(77.0 / 255, 1));
        tickImgArr_[i]->setHidden(!selected);
    }
}

void HistoryFilterView::openWithAnimation() {
    const CGRect target = placement_.card;
    // The closure holds the subviews themselves, so it does not need the popup to outlive the
    // animation.
    auto background = bgView_;
    auto pointer = triangleContainer_;
    auto card = popupView_;
    UIView::animateWithDuration(0.5, 0, 0.7, 0.9, 0, [background, pointer, card, target] {
        background->setAlpha(1);
        pointer->setAlpha(1);
        card->setFrame(target);
    }, nullptr);
}

void HistoryFilterView::filterTypeTapped(long row) {
    // Once closing has begun further taps are dropped, so the delegate hears of one choice at
    // most. Tapping the row already selected still reports it and closes.
    if (closing_ || row < 0 || row >= static_cast<long>(filterTypeArr_.size())) return;
    selectedType_ = filterTypeArr_[static_cast<std::size_t>(row)];
    report(selectedType_);
    markSelection();
    closeView();
}

void HistoryFilterView::closeView() {
    if (closing_) return;
    // Not reset afterwards: a closed popup is not reopened, a new one is created.
    closing_ = true;
    setUserInteractionEnabled(false);
    // Only the height and the top change, so the card folds up towards closedY at its present
    // width.
    CGRect shut = popupView_->frame();
    shut.size.height = 0;
    shut.origin.y = placement_.closedY;
    auto background = bgView_;
    auto pointer = triangleContainer_;
    auto card = popupView_;
    // The completion may run after the popup has been released, so it holds the view weakly and
    // then does nothing.
    std::weak_ptr<UIView> weak = weak_from_this();
    UIView::animateWithDuration(0.5, placement_.closeDelay, 0.7, 0.5, 0, [background, pointer, card, shut] {
        background->setAlpha(0);
        pointer->setAlpha(0);
        card->setFrame(shut);
    }, [weak](bool) {
        if (auto self = weak.lock()) self->removeFromSuperview();
    });
}

void HistoryFilterView::report(const std::string& type) {
    // With no delegate left the choice is dropped, and the popup still closes.
    if (auto listener = delegate()) listener->didFilterTypeSelected(type);
}
