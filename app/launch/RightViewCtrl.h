#pragma once
#include <memory>

#include "platform/ui/UIViewController.h"

// The split layout's detail column: the menu's pages are laid into its view.
class RightViewCtrl : public UIViewController {
public:
    void viewWillAppear(bool animated) override;

private:
    std::shared_ptr<UIView> statusBar_;
};
