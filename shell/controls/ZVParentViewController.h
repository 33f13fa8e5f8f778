#pragma once
#include "platform/ui/UIViewController.h"

// The base of screens that must know whether the user edited what they show.
class ZVParentViewController : public UIViewController {
public:
    bool isViewDataChanged_() const { return isViewDataChanged_m; }
    void setIsViewDataChanged_(bool changed) { isViewDataChanged_m = changed; }

private:
    bool isViewDataChanged_m = false;
};
