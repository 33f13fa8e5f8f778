#include "app/launch/RightViewCtrl.h"

#include "platform/ui/UIColor.h"

void RightViewCtrl::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    // The status bar's strip stays white above the pages, which sit 20 points down.
    if (!statusBar_) {
        statusBar_ = std::make_shared<UIView>(CGRectMake(0, 0, view()->bounds().size.width, 20));
        statusBar_->setBackgroundColor(UIColor::whiteColor());
    }
    view()->addSubview(statusBar_);
}
