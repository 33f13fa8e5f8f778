#include "app/launch/ZovSplitViewCtrl.h"

#include "app/launch/AppScreens.h"
#include "app/launch/LeftViewCtrl.h"
#include "app/launch/RightViewCtrl.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UINavigationBar.h"
#include "platform/ui/UINavigationController.h"
#include "store/AppConstants.h"
#include "trips/screen/TripViewCtrl.h"

namespace {
struct Page {
    const char* name;
    const char* image;
    std::shared_ptr<UIViewController> (*make)();
};

// The settings page is the settings tab's screen, so everything the tab bar
// reaches (backup, alerts, support and the mileage settings under it) is
// reached from the menu as well.
const Page kPages[] = {
    {"Trips", "tripIcon", AppScreens::makeTripScreen},
    {"History", "history", AppScreens::makeHistoryScreen},
    {"Reports", "report", AppScreens::makeReportsScreen},
    {"Settings", "utility", AppScreens::makeSettingsScreen},
};

// Without a tab bar the trip screen has nowhere to float its add-trip button;
// its navigation bar carries it instead.
void addTripButton(const std::shared_ptr<TripViewCtrl>& trips) {
    auto button = std::make_shared<UIButton>(CGRectMake(0, 0, 50, UINavigationBar::kHeight));
    button->setImage(UIImage::imageNamed("newTrip"), UIControlStateNormal);
    button->setImage(UIImage::imageNamed("newTrip_mo"), UIControlStateHighlighted);
    std::weak_ptr<TripViewCtrl> weak = trips;
    button->addTarget(UIControlEventTouchUpInside, [weak](const auto&) {
        if (auto screen = weak.lock()) screen->addTrip();
    });
    trips->navigationItem()->setRightBarButtonItem(std::make_shared<UIBarButtonItem>(button));
}
}  // namespace

void ZovSplitViewCtrl::viewDidLoad() {
    UIViewController::viewDidLoad();
    menuItemCreation();
    auto self = std::static_pointer_cast<ZovSplitViewCtrl>(shared_from_this());
    leftView_ = std::make_shared<LeftViewCtrl>(self, rootViewCtrl_, menuItems_, self);
    rightView_ = std::make_shared<RightViewCtrl>();
    splitView_ = std::make_shared<UISplitViewController>();
    splitView_->setViewControllers({leftView_, rightView_});
    splitView_->setDelegate(std::static_pointer_cast<UISplitViewControllerDelegate>(self));
    splitView_->view()->setBackgroundColor(AppConstants::app_background_color());
    splitView_->setMaximumPrimaryColumnWidth(kMenuWidth);
    splitView_->view()->setFrame(view()->bounds());
    view()->addSubview(splitView_->view());
    didHandleMenuIndex(0);
}

void ZovSplitViewCtrl::menuItemCreation() {
    menuItems_.clear();
    menuHandlers_.clear();
    std::int32_t index = 0;
    for (const Page& page : kPages) {
        auto item = std::make_shared<MenuItem>();
        item->index_ = index;
        item->name_ = page.name;
        item->imgName_ = page.image;
        item->imgHlName_ = std::string(page.image) + "_mo";
        menuItems_.push_back(item);
        auto content = page.make();
        if (auto trips = std::dynamic_pointer_cast<TripViewCtrl>(content)) addTripButton(trips);
        auto navigation = std::make_shared<UINavigationController>();
        navigation->setViewControllers({content}, false);
        menuHandlers_[index] = navigation;
        ++index;
    }
}

std::shared_ptr<UINavigationController> ZovSplitViewCtrl::pageAt(long index) const {
    auto found = menuHandlers_.find(index);
    return found == menuHandlers_.end() ? nullptr : found->second;
}

void ZovSplitViewCtrl::didHandleMenuIndex(long index) {
    if (auto page = pageAt(index)) animateViewCntrl(page);
}

void ZovSplitViewCtrl::animateViewCntrl(const std::shared_ptr<UINavigationController>& page) {
    auto right = rightView_->view();
    const CGFloat w = right->bounds().size.width;
    const CGFloat h = right->bounds().size.height;
    auto pageView = page->view();
    pageView->setFrame(CGRectMake(w, 0, w, h));
    // Pages shown before stay underneath; the chosen one comes to the front,
    // onto the screen afresh as a tab's page does, so it hears that it appears
    // (a list seen again shows the trips as they are now).
    pageView->removeFromSuperview();
    right->addSubview(pageView);
    UIView::animateWithDuration(
        kSlideDuration, 0, 1.0, 1.0, UIViewAnimationOptionCurveEaseIn,
        [pageView, w, h] { pageView->setFrame(CGRectMake(0, 20, w, h)); }, [](bool) {});
}

bool ZovSplitViewCtrl::shouldHideViewController(const std::shared_ptr<UISplitViewController>&,
                                                const std::shared_ptr<UIViewController>&, UIInterfaceOrientation) {
    return false;
}
