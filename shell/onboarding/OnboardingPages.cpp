/*
 * Builds the three onboarding pages that follow the welcome page: reviews, tax deduction and
 * automatic tracking. Each page creates its views in viewDidLoad at fixed heights, with widths
 * taken from the view's bounds at that moment, and marks a phrase of its text through
 * OnboardingText. The reviews page is also the delegate of its own scroll view, so scrolling moves
 * the page indicator. The tracking page adds observers that log when the application is left.
 */
#include "shell/onboarding/OnboardingPages.h"

#include <cmath>

#include "platform/cloud/FIRAnalytics.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/SystemLog.h"
#include "platform/graphics/UIFont.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/NSAttributedString.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIPageControl.h"
#include "platform/ui/UIScrollView.h"
#include "shell/onboarding/OnboardingText.h"
#include "store/AppConstants.h"

namespace {
// Each row is a quote and its author. The card loop, the scroll view's content width and the
// indicator's page count all take their number from this table, so a new row needs no other
// change.
const char* const kReviews[][2] = {
    {"\"Set it and forget it. Every drive is in the log when I need it.\"", "Dana, rideshare driver"},
    {"\"Tax time went from a weekend to ten minutes.\"", "Marco, small business owner"},
    {"\"The reports are exactly what my accountant asks for.\"", "Priya, home health nurse"},
};

// Zero lines means no limit, so the text wraps within the frame. The caller sets the text
// afterwards.
std::shared_ptr<UILabel> label(const CGRect& frame, const std::string& font, double size) {
    auto text = std::make_shared<UILabel>(frame);
    text->setFont(UIFont::fontWithName(font, size));
    text->setTextAlignment(NSTextAlignment::Center);
    text->setNumberOfLines(0);
    return text;
}

// A page of a headline over a picture, as the deduction and tracking pages' interface files lay them out.
void layOutHighlightPage(UIViewController& page, std::shared_ptr<UILabel>& headline,
                         std::shared_ptr<UIImageView>& picture, const char* image) {
    // The headline and picture are references to the page's own fields, so the caller can set the
    // headline's text after this returns. At a view width of 375 the headline is 335 wide and the
    // picture starts at x = 57.5, which centres it; the headline ends at y = 190, ten points above
    // the picture.
    const double width = page.view()->bounds().size.width;
    headline = label(CGRectMake(20, 100, width - 40, 90), "Avenir-Heavy", 22);
    page.view()->addSubview(headline);
    picture = std::make_shared<UIImageView>(CGRectMake((width - 260) / 2, 200, 260, 260));
    picture->setImage(UIImage::imageNamed(image));
    picture->setContentMode(UIViewContentModeScaleAspectFit);
    page.view()->addSubview(picture);
}

// One exit goes to two places: a plain line in the system log, and an analytics event whose
// exit_type parameter tells termination from minimizing.
void logExit(const char* line, const char* event, const char* exitType) {
    SystemLog::write(line);
    FIRAnalytics::logEventWithName(event, {{"exit_type", exitType}});
}
}  // namespace

void ObReviewViewController::viewDidLoad() {
    UIViewController::viewDidLoad();
    setTitle("Reviews");
    const double width = view()->bounds().size.width;
    // The page is stacked by fixed heights: this panel from 100 to 290, the reviews from 310 to
    // 480, the indicator from 485 to 505. A change to one height means moving whatever lies below
    // it.
    millionContainerView_ = std::make_shared<UIView>(CGRectMake(20, 100, width - 40, 190));
    millionContainerView_->setBackgroundColor(UIColor::colorWithRed(0, 163.0 / 255, 216.0 / 255, 1));
    view()->addSubview(millionContainerView_);
    // Child frames are relative to the panel, which is width - 40 wide; a margin of 15 on both
    // sides leaves width - 70. At a width of 375 that is 305, and the two labels below share it at
    // 152.5 each.
    millionLabel_ = label(CGRectMake(15, 10, width - 70, 90), "Avenir-Medium", 18);
    millionLabel_->setTextColor(UIColor::whiteColor());
    millionContainerView_->addSubview(millionLabel_);
    millionMilesLabel_ = label(CGRectMake(15, 105, (width - 70) / 2, 70), "Avenir-Medium", 16);
    millionMilesLabel_->setTextColor(UIColor::whiteColor());
    millionContainerView_->addSubview(millionMilesLabel_);
    featureInLabel_ = label(CGRectMake(15 + (width - 70) / 2, 105, (width - 70) / 2, 70), "Avenir-Medium", 16);
    featureInLabel_->setTextColor(UIColor::whiteColor());
    millionContainerView_->addSubview(featureInLabel_);

    reviewContainerView_ = std::make_shared<UIScrollView>(CGRectMake(20, 310, width - 40, 170));
    // Paging stops at multiples of the scroll view's own width, so each card must take up exactly
    // cardWidth, gaps included.
    reviewContainerView_->setPagingEnabled(true);
    reviewContainerView_->setShowsHorizontalScrollIndicator(false);
    // shared_from_this needs the page to be owned by a shared_ptr already, as the make_shared
    // calls in OnboardingPageDataSource ensure.
    reviewContainerView_->setDelegate(std::static_pointer_cast<ObReviewViewController>(shared_from_this()));
    view()->addSubview(reviewContainerView_);
    const double cardWidth = width - 40;
    for (std::size_t i = 0; i < std::size(kReviews); ++i) {
        // Five points are left free on each side inside the card's slot. With cardWidth 335 the
        // cards start at 5, 340 and 675 and are 325 wide, so a full slot is still 335 and paging
        // lines up. The free edge also leaves room for the shadow drawn below.
        auto card = std::make_shared<UIView>(CGRectMake(i * cardWidth + 5, 5, cardWidth - 10, 160));
        card->setBackgroundColor(UIColor::whiteColor());
        auto quote = label(CGRectMake(15, 15, cardWidth - 40, 90), "Avenir-Oblique", 16);
        quote->setText(kReviews[i][0]);
        card->addSubview(quote);
        auto name = label(CGRectMake(15, 115, cardWidth - 40, 30), "Avenir-Heavy", 15);
        name->setText(kReviews[i][1]);
        card->addSubview(name);
        reviewContainerView_->addSubview(card);
        userReviewsContainerView_.push_back(card);
    }
    // Three slots of 335 make a content width of 1005; the height equals the scroll view's own, so
    // there is nothing to scroll vertically.
    reviewContainerView_->setContentSize(CGSizeMake(cardWidth * std::size(kReviews), 170));
    userReviewPageIndicator_ = std::make_shared<UIPageControl>(CGRectMake(20, 485, width - 40, 20));
    userReviewPageIndicator_->setNumberOfPages(static_cast<long>(std::size(kReviews)));
    view()->addSubview(userReviewPageIndicator_);

    for (const auto& card : userReviewsContainerView_) {
        card->layer()->setCornerRadius(15);
        card->layer()->setShadowColor(UIColor::blackColor());
        card->layer()->setShadowRadius(2);
        card->layer()->setShadowOffset(CGSizeMake(1, 2));
        card->layer()->setShadowOpacity(0.1);
    }
    millionContainerView_->layer()->setCornerRadius(15);
    reviewContainerView_->layer()->setCornerRadius(15);

    auto yellow = UIColor::colorWithRed(1, 1, 0, 1);
    // Only the highlighted phrase gets a colour and font of its own here; the white colour and
    // base font were set on the label above.
    millionLabel_->setAttributedText(OnboardingText::highlighted(
        "\"Join over a million of our users who on an average SAVE $10,795 in tax deductions annually\"",
        "SAVE $10,795", yellow, UIFont::fontWithName("Avenir-Black", 18)));
    millionMilesLabel_->setAttributedText(OnboardingText::highlighted(
        "Every mile\nlogged", "Every mile", yellow, UIFont::fontWithName("Avenir-Black", 20)));
    // With a null colour no colour attribute is added, so this phrase stands out by its font
    // alone.
    featureInLabel_->setAttributedText(OnboardingText::highlighted("Featured in\nAppAdvice", "AppAdvice", nullptr,
                                                                   UIFont::fontWithName("Avenir-Black", 18)));
}

void ObReviewViewController::scrollViewDidScroll(const std::shared_ptr<UIScrollView>& scrollView) {
    const double width = scrollView->bounds().size.width;
    // Before layout the width can be zero, and the division below would have no usable result.
    if (width <= 0) return;
    // Rounds to the nearest page, so the dot changes halfway through a swipe. With width 335,
    // offset 0 gives floor(-0.5) + 1 = 0, offset 167.5 gives floor(0) + 1 = 1, and offset 670
    // gives floor(1.5) + 1 = 2.
    userReviewPageIndicator_->setCurrentPage(
        static_cast<long>(std::floor((scrollView->contentOffset().x - width / 2) / width) + 1));
}

void ObTaxDeductionViewController::viewDidLoad() {
    UIViewController::viewDidLoad();
    setTitle("Tax Deduction");
    // The layout comes first because it creates highLightLabel_, which the next statement uses.
    layOutHighlightPage(*this, highLightLabel_, pageImageView_, "onboarding_deduction");
    highLightLabel_->setAttributedText(OnboardingText::highlighted(
        "On an average our users save $10,795 a year on tax deductions", "$10,795 a year",
        AppConstants::purple_text_color(), OnboardingText::latoBlack20()));
}

void ObAutoTrackViewController::viewDidLoad() {
    UIViewController::viewDidLoad();
    setTitle("Automatic Tracking");
    layOutHighlightPage(*this, highLightLabel_, pageImageView_, "onboarding_autotrack");
    highLightLabel_->setAttributedText(OnboardingText::highlighted(
        "On an average our users auto detect 17,600 miles per year", "17,600 miles per year",
        AppConstants::purple_text_color(), OnboardingText::latoBlack20()));
    // Held by the page: the observers end with it.
    auto& center = NSNotificationCenter::defaultCenter();
    // The handlers capture nothing, so they do not keep the page alive. They are added when the
    // view loads; a page whose view never loads logs no exit.
    center.addObserver(weak_from_this(), UIApplicationWillTerminateNotification, [](const NSNotification&) {
        logExit("Terminate_AutoTrack", "Terminate_AutoTrackView", "terminated");
    });
    // Resigning active comes before the move to the background, and also on short interruptions
    // such as an incoming call. OnboardingViewController listens for the background notification
    // instead, so one minimizing can produce both this event and its funnel event.
    center.addObserver(weak_from_this(), UIApplicationWillResignActiveNotification, [](const NSNotification&) {
        logExit("Resign_AutoTrack", "Resign_AutoTrackView", "minimize");
    });
}
