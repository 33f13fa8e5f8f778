/*
 * Builds an onboarding page in code, plays its entrance and records which purpose pill was tapped.
 * viewDidLoad makes the views and fills categoryList_, which the collection view reads back
 * through the data source and size methods. A tap reaches didSelectItemAtIndexPath, which keeps
 * the index path for drawing and the analytics name for logging; canShowAlert and viewDidDisappear
 * read that state later. The row number ties captions, names and selection together. viewDidLoad
 * has to run before animate, which uses the views it makes.
 */
#include "shell/onboarding/WelcomeViewController.h"

#include "platform/cloud/FIRAnalytics.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/StringFormat.h"
#include "platform/foundation/SystemLog.h"
#include "platform/graphics/AnimatedImageView.h"
#include "platform/graphics/Bundle.h"
#include "platform/graphics/UIFont.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/TextMeasuring.h"
#include "platform/ui/UICollectionViewCell.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScrollView.h"
#include "shell/controls/CentredFlowLayout.h"
#include "shell/onboarding/GifWrapper.h"
#include "shell/popups/ZVAlertView.h"

namespace {
const char* const kCell = "Cell";
const char* const kNone = "wel_none";
constexpr double kPillHeight = 30;
// Indexed by the row of the tapped pill, side by side with categoryList_: row 1 shows "Medical"
// and logs "welcome_medical". A caption added there needs a name here, or didSelectItemAtIndexPath
// reads past the end.
const char* const kAnalyticsNames[] = {"welcome_rideshare",    "welcome_medical",  "welcome_small_business",
                                       "welcome_organization", "welcome_gig_worker", "welcome_charity"};

std::shared_ptr<UIColor> rgb(double r, double g, double b) { return UIColor::colorWithRed(r / 255, g / 255, b / 255, 1); }

// A purpose pill: a label over the whole cell.
class PillCell : public UICollectionViewCell {
public:
    explicit PillCell(CGRect frame) : UICollectionViewCell(frame), label_(std::make_shared<UILabel>(CGRectZero)) {
        label_->setTextAlignment(NSTextAlignment::Center);
    }
    // Attaches the label on the first request and returns the same one afterwards, so a reused
    // cell does not gain a second label.
    const std::shared_ptr<UILabel>& label() {
        if (!label_->superview()) contentView()->addSubview(label_);
        return label_;
    }
    void layoutSubviews() override {
        UICollectionViewCell::layoutSubviews();
        label()->setFrame(contentView()->bounds());
    }

private:
    std::shared_ptr<UILabel> label_;
};

// The static cast checks nothing at run time; it holds because kCell is registered with PillCell
// in setupCollectionView.
std::shared_ptr<UILabel> pillLabel(const std::shared_ptr<UICollectionViewCell>& cell) {
    return std::static_pointer_cast<PillCell>(cell)->label();
}
}  // namespace

void WelcomeViewController::viewDidLoad() {
    UIViewController::viewDidLoad();
    setTitle("Welcome");
    canShowNextAlert_ = true;
    categoryName_ = kNone;
    categoryList_ = {"Rideshare Driver", "Medical", "Small Business", "Organization", "Gig Worker", "Charity"};

    // The page's layout, as its interface file gives it.
    const CGRect area = view()->bounds();
    const double width = area.size.width;
    bgImageView_ = std::make_shared<AnimatedImageView>(area);
    // The drawing whole in the page, whatever the page's shape (a tablet held
    // sideways is wider than the phone the drawing is made for).
    bgImageView_->setContentMode(UIViewContentModeScaleAspectFit);
    bgImageView_->setClipsToBounds(true);
    view()->addSubview(bgImageView_);
    scrollView_ = std::make_shared<UIScrollView>(area);
    view()->addSubview(scrollView_);
    contentView_ = std::make_shared<UIView>(CGRectMake(0, 0, width, area.size.height));
    scrollView_->addSubview(contentView_);
    // The blocks stack by fixed offsets: headline 100 to 190, picture 200 to 340, question 345 to
    // 375, pills from 390.
    highLightLabel_ = std::make_shared<UILabel>(CGRectMake(20, 100, width - 40, 90));
    highLightLabel_->setText("Welcome to Drivlo, the mileage log that keeps itself");
    highLightLabel_->setFont(UIFont::fontWithName("Avenir-Heavy", 22));
    highLightLabel_->setTextAlignment(NSTextAlignment::Center);
    highLightLabel_->setNumberOfLines(0);
    contentView_->addSubview(highLightLabel_);
    pageImageView_ = std::make_shared<UIImageView>(CGRectMake((width - 200) / 2, 200, 200, 140));
    pageImageView_->setImage(UIImage::imageNamed("onboarding_welcome"));
    pageImageView_->setContentMode(UIViewContentModeScaleAspectFit);
    contentView_->addSubview(pageImageView_);
    questionLabel_ = std::make_shared<UILabel>(CGRectMake(20, 345, width - 40, 30));
    questionLabel_->setText("What do you drive for?");
    questionLabel_->setFont(UIFont::fontWithName("Avenir-Medium", 20));
    questionLabel_->setTextAlignment(NSTextAlignment::Center);
    contentView_->addSubview(questionLabel_);
    setupCollectionView();
    // The animation is loaded on a later turn of the main queue, so viewDidLoad does not wait for
    // the file. If the page is released before that turn, the block does nothing.
    std::weak_ptr<UIViewController> weak = weak_from_this();
    dispatch_async_main([weak] {
        if (auto self = std::static_pointer_cast<WelcomeViewController>(weak.lock())) self->loadGifImage();
    });
}

void WelcomeViewController::loadGifImage() {
    // The wrapper is made once and kept, so a second call does not read the file again. Without a
    // resource folder or file contents it gets empty bytes.
    if (!gifWrapper) {
        const std::string folder = Bundle::resourceDirectory();
        const auto data = folder.empty() ? std::nullopt
                                         : NSFileManager::contentsAtPath(folder + "/Onboarding_Animation.gif");
        gifWrapper = std::make_shared<GifWrapper>(data.value_or(Bytes()));
    }
    gifWrapper->setGifFor(bgImageView_);
    // Beside a drawing narrower than the page, the drawing's own white ground.
    if (bgImageView_->animatedImage()) bgImageView_->setBackgroundColor(UIColor::whiteColor());
}

// Needs contentView_ to exist and the controller to be held by a shared_ptr, because
// shared_from_this() supplies the data source and delegate.
void WelcomeViewController::setupCollectionView() {
    auto layout = std::make_shared<CentredFlowLayout>();
    layout->setMinimumLineSpacing(15);
    layout->setMinimumInteritemSpacing(10);
    layout->setSectionInset(UIEdgeInsetsMake(0, 10, 0, 10));
    const double width = view()->bounds().size.width;
    // Three lines of pills fit the 140 points: 3 x 30 plus two gaps of 15 make 120.
    collectionView_ = std::make_shared<UICollectionView>(CGRectMake(0, 390, width, 140), layout);
    collectionView_->setShowsHorizontalScrollIndicator(false);
    collectionView_->setShowsVerticalScrollIndicator(false);
    collectionView_->setBackgroundColor(UIColor::clearColor());
    collectionView_->registerClass<PillCell>(kCell);
    auto self = std::static_pointer_cast<WelcomeViewController>(shared_from_this());
    collectionView_->setDataSource(self);
    collectionView_->setDelegate(self);
    contentView_->addSubview(collectionView_);
    collectionView_->reloadData();
}

void WelcomeViewController::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    animate();
}

void WelcomeViewController::viewDidDisappear(bool animated) {
    UIViewController::viewDidDisappear(animated);
    // Without a choice the position is 0, the same as for the first pill, so the name tells them
    // apart: "wel_none" against "welcome_rideshare".
    const long position = selectedIndexPath ? selectedIndexPath->row : 0;
    SystemLog::write(stringWithFormat("Selected IndexPath %ld", position));
    categorySelected(categoryName_, position);
}

void WelcomeViewController::categorySelected(const std::string& name, long position) {
    FIRAnalytics::logEventWithName("onboarding_purpose", {{"category_name", name}, {"position", std::to_string(position)}});
}

bool WelcomeViewController::canShowAlert() {
    if (categoryName_ != kNone || !canShowNextAlert_) return false;
    // Cleared as the reminder goes out, so a second call without a choice returns false.
    canShowNextAlert_ = false;
    FIRAnalytics::logEventWithName("welcome_none_alert");
    auto alert = ZVAlertView::create();
    alert->alertWithTitle("Alert", "Please tap an option and continue.", "Ok", "", 0, nullptr);
    alert->show();
    return true;
}

void WelcomeViewController::animate() {
    const double width = view()->bounds().size.width;
    scrollView_->setAlpha(0);
    pageImageView_->setTransform(CGAffineTransformMakeScale(0.65, 0.65));
    pageImageView_->setAlpha(0);
    collectionView_->setAlpha(0);
    questionLabel_->setAlpha(0);
    // The resting frame is saved before the shift and put back by the animation: on a page 390
    // wide the headline starts at x 410 and ends at 20.
    const CGRect home = highLightLabel_->frame();
    highLightLabel_->setFrame(CGRectOffset(home, width, 0));
    std::weak_ptr<UIViewController> weak = weak_from_this();
    UIView::animateWithDuration(
        0.25,
        [this, home] {
            highLightLabel_->setFrame(home);
            scrollView_->setAlpha(1);
        },
        [weak](bool) {
            // The finished flag is ignored, so an interrupted first stage still leads to the
            // second; otherwise the picture, question and pills would stay at alpha 0.
            auto self = std::static_pointer_cast<WelcomeViewController>(weak.lock());
            if (!self) return;
            UIView::animateWithDuration(0.5, 0, 0.7, 0.2, UIViewAnimationOptionCurveEaseInOut, [self] {
                self->pageImageView_->setTransform(CGAffineTransformIdentity);
                self->pageImageView_->setAlpha(1);
                self->collectionView_->setAlpha(1);
                self->questionLabel_->setAlpha(1);
            }, nullptr);
        });
}

// Size 17 matches the font stylePill sets, so the two have to change together.
double WelcomeViewController::widthOfString(const std::string& text, const std::string& fontName) {
    return TextMeasuring::sizeOfText(text, UIFont::fontWithName(fontName, 17), 0, 1).width;
}

long WelcomeViewController::numberOfItemsInSection(const std::shared_ptr<UICollectionView>&, long) {
    return static_cast<long>(categoryList_.size());
}

std::shared_ptr<UICollectionViewCell> WelcomeViewController::cellForItemAtIndexPath(
    const std::shared_ptr<UICollectionView>& collection, const NSIndexPath& indexPath) {
    auto cell = collection->dequeueReusableCellWithReuseIdentifier(kCell, indexPath);
    cell->layer()->setCornerRadius(kPillHeight / 2);
    cell->layer()->setBorderColor(rgb(139, 70, 235));
    cell->layer()->setBorderWidth(0.33);
    auto label = pillLabel(cell);
    // Cells are reused, so text and style are set on each request and do not carry over from
    // another row.
    label->setText(categoryList_[static_cast<std::size_t>(indexPath.row)]);
    stylePill(cell, selectedIndexPath && *selectedIndexPath == indexPath);
    return cell;
}

CGSize WelcomeViewController::layout_sizeForItemAtIndexPath(const std::shared_ptr<UICollectionView>&,
                                                            const std::shared_ptr<UICollectionViewLayout>&,
                                                            const NSIndexPath& indexPath) {
    // The 30 points of padding leave 15 on each side of the centred caption. The width is measured
    // in Avenir-Book and not again on selection, so the padding also takes up the difference to
    // Avenir-Medium.
    return CGSizeMake(widthOfString(categoryList_[static_cast<std::size_t>(indexPath.row)], "Avenir-Book") + 30,
                      kPillHeight);
}

void WelcomeViewController::didSelectItemAtIndexPath(const std::shared_ptr<UICollectionView>& collection,
                                                     const NSIndexPath& indexPath) {
    // The old pill is cleared before the new one is marked, so a second tap on the same pill
    // leaves it chosen. A pill without a cell at the moment is skipped; cellForItemAtIndexPath
    // styles it from selectedIndexPath when it is next asked for.
    if (selectedIndexPath)
        if (auto previous = collection->cellForItemAtIndexPath(*selectedIndexPath)) stylePill(previous, false);
    if (auto chosen = collection->cellForItemAtIndexPath(indexPath)) stylePill(chosen, true);
    selectedIndexPath = indexPath;
    // Changes together with selectedIndexPath, as viewDidDisappear logs the two side by side; from
    // here on canShowAlert returns false.
    categoryName_ = kAnalyticsNames[static_cast<std::size_t>(indexPath.row)];
}

void WelcomeViewController::stylePill(const std::shared_ptr<UICollectionViewCell>& cell, bool chosen) const {
    auto label = pillLabel(cell);
    cell->setBackgroundColor(chosen ? rgb(17.9, 173, 72) : rgb(246, 255, 255));
    label->setTextColor(chosen ? UIColor::whiteColor() : UIColor::colorWithWhite(76.0 / 255, 1));
    label->setFont(UIFont::fontWithName(chosen ? "Avenir-Medium" : "Avenir-Book", 17));
}
