#pragma once
#include <memory>
#include <vector>

#include "platform/ui/UIScrollViewDelegate.h"
#include "platform/ui/UIViewController.h"

class UIImageView;
class UILabel;
class UIPageControl;
class UIScrollView;

// The second onboarding page: what users save, reviews and the press.
class ObReviewViewController : public UIViewController, public UIScrollViewDelegate {
public:
    void viewDidLoad() override;
    // The page indicator follows the reviews' horizontal scrolling.
    void scrollViewDidScroll(const std::shared_ptr<UIScrollView>& scrollView) override;

    std::shared_ptr<UIView> millionContainerView_;
    std::shared_ptr<UILabel> millionLabel_;
    std::shared_ptr<UILabel> millionMilesLabel_;
    std::shared_ptr<UILabel> featureInLabel_;
    std::vector<std::shared_ptr<UIView>> userReviewsContainerView_;
    std::shared_ptr<UIScrollView> reviewContainerView_;
    std::shared_ptr<UIPageControl> userReviewPageIndicator_;
};

// The third page: the deduction users save in a year.
class ObTaxDeductionViewController : public UIViewController {
public:
    void viewDidLoad() override;

    std::shared_ptr<UILabel> highLightLabel_;
    std::shared_ptr<UIImageView> pageImageView_;
};

// The last page: automatic tracking. Leaving the application from it is
// logged; the observers go with the page.
class ObAutoTrackViewController : public UIViewController {
public:
    void viewDidLoad() override;

    std::shared_ptr<UILabel> highLightLabel_;
    std::shared_ptr<UIImageView> pageImageView_;
};
