#pragma once
#include <map>

#include "platform/ui/NSAttributedString.h"
#include "platform/ui/UIControl.h"

// A control's title attributes (font, colour) per control state; a state
// without its own has none, and the control's own look applies.
class TitleTextAttributes {
public:
    NSAttributes forState(UIControlState state) const {
        auto found = byState_.find(state);
        return found == byState_.end() ? NSAttributes{} : found->second;
    }
    void set(NSAttributes attributes, UIControlState state) { byState_[state] = std::move(attributes); }

private:
    std::map<UIControlState, NSAttributes> byState_;
};
