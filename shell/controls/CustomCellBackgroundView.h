#pragma once
#include <cstdint>
#include <memory>

#include "platform/ui/UIView.h"

// A grouped-table cell background: a filled, stroked shape whose rounded
// corners depend on where the cell sits in its section.
class CustomCellBackgroundView : public UIView {
public:
    enum Position : std::int32_t { Top = 0, Middle = 1, Bottom = 2, Single = 3 };
    static constexpr CGFloat kCornerRadius = 10;
    static constexpr CGFloat kLineWidth = 2;

    // Border clear, not opaque.
    explicit CustomCellBackgroundView(CGRect frame = CGRectZero);

    const std::shared_ptr<UIColor>& borderColor() const { return borderColor_; }
    void setBorderColor(std::shared_ptr<UIColor> color) { borderColor_ = std::move(color); }
    const std::shared_ptr<UIColor>& fillColor() const { return fillColor_; }
    void setFillColor(std::shared_ptr<UIColor> color) { fillColor_ = std::move(color); }
    // Any value other than the four positions draws nothing.
    std::int32_t position() const { return position_; }
    void setPosition(std::int32_t position) { position_ = position; }

    void drawRect(CGContext& context) override;

private:
    std::shared_ptr<UIColor> borderColor_;
    std::shared_ptr<UIColor> fillColor_;
    std::int32_t position_ = Top;
};
