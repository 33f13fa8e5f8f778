#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/TitleTextAttributes.h"
#include "platform/ui/UIAppearance.h"
#include "platform/ui/UIControl.h"

class UILabel;

// A row of equal segments with titles, one of them selected. A tap on another
// segment selects it and sends UIControlEventValueChanged; selecting in code
// sends nothing. The segments are labels laid over the control, so a rendered
// control shows its titles and the selected segment's tint.
class UISegmentedControl : public UIControl {
public:
    static constexpr long kNoSegment = -1;

    // Takes the settings of the class's appearance proxy.
    explicit UISegmentedControl(std::vector<std::string> items);
    static UIAppearance<UISegmentedControl>& appearance() { return UIAppearance<UISegmentedControl>::shared(); }

    long numberOfSegments() const { return static_cast<long>(items_.size()); }
    std::string titleForSegmentAtIndex(long segment) const;
    long selectedSegmentIndex() const { return selected_; }
    // kNoSegment or an index out of range selects nothing.
    void setSelectedSegmentIndex(long index);

    const std::shared_ptr<UIColor>& selectedSegmentTintColor() const { return selectedTint_; }
    void setSelectedSegmentTintColor(std::shared_ptr<UIColor> color);
    void setTintColor(std::shared_ptr<UIColor> color) override;
    // A segment's title font and colour, normal or selected.
    NSAttributes titleTextAttributesForState(UIControlState state) const;
    void setTitleTextAttributes(NSAttributes attributes, UIControlState state);

    // The segment under a point in the control's coordinates, or kNoSegment.
    long segmentAtPoint(CGPoint point) const;

    void layoutSubviews() override;
    void endTrackingWithTouch(const std::shared_ptr<UITouch>& touch) override;

private:
    void restyle();

    std::vector<std::string> items_;
    std::vector<std::shared_ptr<UILabel>> labels_;
    std::shared_ptr<UIColor> selectedTint_;
    long selected_ = kNoSegment;
    TitleTextAttributes titleTextAttributes_;
};
