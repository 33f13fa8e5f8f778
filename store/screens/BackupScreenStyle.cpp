#include "store/screens/BackupScreenStyle.h"

#include "platform/ui/CALayer.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UINavigationController.h"
#include "shell/controls/ZVBackButton.h"

namespace {
constexpr CGFloat kBackButtonWidth = 80;
}

void BackupScreenStyle::setShadow(UIView& view) {
    const auto& layer = view.layer();
    layer->setShadowColor(UIColor::blackColor());
    layer->setShadowOffset(CGSizeMake(0, 2));
    layer->setShadowRadius(3);
    layer->setShadowOpacity(0.07f);
}

void BackupScreenStyle::stylePanel(UIView& view) {
    setShadow(view);
    view.layer()->setCornerRadius(5);
}

void BackupScreenStyle::addBackButton(UIViewController& controller) {
    auto navigation = controller.navigationController();
    const CGFloat height =
        navigation ? navigation->navigationBar()->frame().size.height : UINavigationBar::kHeight;
    auto button = std::make_shared<ZVBackButton>(CGRectMake(0, 0, kBackButtonWidth, height), "Back");
    std::weak_ptr<UIViewController> weak = controller.weak_from_this();
    button->addTarget(UIControlEventTouchUpInside, [weak](const std::shared_ptr<UIControl>&) {
        auto screen = weak.lock();
        if (auto navigation = screen ? screen->navigationController() : nullptr)
            navigation->popViewControllerAnimated(true);
    });
    controller.navigationItem()->setLeftBarButtonItem(std::make_shared<UIBarButtonItem>(button));
}
