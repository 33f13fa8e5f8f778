#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/UITableViewCell.h"

class UIImage;  // the drawing library's image

// A table cell with one action behind its right edge: a swipe from right to
// left past the trigger point shows the action's colour and image and fires
// it; the row then slides back (the exit mode returns it to its place too).
class SwipeActionCell : public UITableViewCell {
public:
    using Trigger = std::function<void(const std::shared_ptr<SwipeActionCell>& cell)>;

    explicit SwipeActionCell(std::string reuseIdentifier);

    // The action behind the right edge.
    void setRightTrigger(std::shared_ptr<UIColor> color, std::shared_ptr<UIImage> image, Trigger trigger);
    const std::shared_ptr<UIColor>& triggerColor() const { return triggerColor_; }
    const std::shared_ptr<UIImage>& triggerImage() const { return triggerImage_; }
    // Puts the row back in place after its action showed.
    void slideBack();

    void didMoveToSuperview() override;

private:
    void swiped();

    std::shared_ptr<UIColor> triggerColor_;
    std::shared_ptr<UIImage> triggerImage_;
    Trigger trigger_;
    bool recognizerAdded_ = false;
};
