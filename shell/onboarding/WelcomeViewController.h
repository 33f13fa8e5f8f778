#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/NSIndexPath.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UICollectionViewDataSource.h"
#include "platform/ui/UICollectionViewDelegate.h"
#include "platform/ui/UIViewController.h"

class AnimatedImageView;
class GifWrapper;
class UIImageView;
class UILabel;
class UIScrollView;

// The first onboarding page: why the user drives, six purposes as pills.
// Leaving the page logs the choice ("wel_none" without one); Continue
// without a choice shows a reminder once.
class WelcomeViewController : public UIViewController,
                              public UICollectionViewDataSource,
                              public UICollectionViewDelegateFlowLayout {
public:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // Asked by Continue: YES (and the reminder shows) when nothing is chosen
    // and the reminder has not been shown yet.
    bool canShowAlert();
    void categorySelected(const std::string& name, long position);
    // The entrance: the headline slides in, then the picture and the pills spring up.
    void animate();
    void setupCollectionView();
    // The animated background from the resource "Onboarding_Animation.gif".
    void loadGifImage();
    static double widthOfString(const std::string& text, const std::string& fontName);

    long numberOfItemsInSection(const std::shared_ptr<UICollectionView>& collectionView, long section) override;
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView,
                                                                 const NSIndexPath& indexPath) override;
    CGSize layout_sizeForItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView,
                                         const std::shared_ptr<UICollectionViewLayout>& layout,
                                         const NSIndexPath& indexPath) override;
    void didSelectItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView,
                                  const NSIndexPath& indexPath) override;

    std::shared_ptr<UILabel> highLightLabel_;
    std::shared_ptr<UIScrollView> scrollView_;
    std::shared_ptr<UIView> contentView_;
    std::shared_ptr<UILabel> questionLabel_;
    std::shared_ptr<UICollectionView> collectionView_;
    std::shared_ptr<UIImageView> pageImageView_;
    std::shared_ptr<AnimatedImageView> bgImageView_;

    std::vector<std::string> categoryList_;
    std::string categoryName_;
    std::optional<NSIndexPath> selectedIndexPath;
    bool canShowNextAlert_ = true;
    std::shared_ptr<GifWrapper> gifWrapper;

private:
    void stylePill(const std::shared_ptr<UICollectionViewCell>& cell, bool chosen) const;
};
