#pragma once
#include "platform/ui/UIView.h"

// The busy box of the report screens: a rounded box shown while a report or
// a period loads. Touches pass through; starting or stopping twice is harmless.
class ReportLoaderView : public UIView {
public:
    explicit ReportLoaderView(CGRect frame);
    void startLoader() { setHidden(false); }
    void stopLoader() { setHidden(true); }
    bool isLoading() const { return !isHidden(); }
};
