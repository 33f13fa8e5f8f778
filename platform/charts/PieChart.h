#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/UIView.h"

class PieChart;
class UIFont;
class UILabel;

// What a pie chart shows: the slice count, each slice's value and colour, and
// optionally a text of its own (else the chart prints the slice's percentage).
class PieChartDataSource {
public:
    virtual ~PieChartDataSource() = default;
    virtual long numberOfSlicesInPieChart(const PieChart& pieChart) = 0;
    virtual double valueForSliceAtIndex(const PieChart& pieChart, long index) = 0;
    // Nullptr: the chart's own grey.
    virtual std::shared_ptr<UIColor> colorForSliceAtIndex(const PieChart& pieChart, long index) {
        (void)pieChart;
        (void)index;
        return nullptr;
    }
    // Empty: the percentage.
    virtual std::string textForSliceAtIndex(const PieChart& pieChart, long index) {
        (void)pieChart;
        (void)index;
        return "";
    }
};

// Hears the user's selection of a slice.
class PieChartDelegate {
public:
    virtual ~PieChartDelegate() = default;
    virtual void didSelectSliceAtIndex(const PieChart& pieChart, long index) {
        (void)pieChart;
        (void)index;
    }
};

// A pie centred in its bounds, its radius half the shorter side, drawn with
// cairo: slices clockwise from the start angle, each with its share of the
// positive values, and a label per slice at the label radius from the centre
// (hidden where it would overlap the label of an earlier slice).
// A value that is not positive gets no slice and no label; when no value is
// positive the chart draws nothing but its background disc. The slices come
// in at once (no growing animation here).
class PieChart : public UIView {
public:
    struct Slice {
        long index = 0;           // in the data source
        double value = 0;
        double startAngle = 0;    // radians, clockwise on screen
        double endAngle = 0;
        std::shared_ptr<UIColor> color;
        std::string text;         // as the label shows it
    };

    explicit PieChart(CGRect frame = CGRectZero);

    std::shared_ptr<PieChartDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(std::weak_ptr<PieChartDataSource> dataSource) { dataSource_ = std::move(dataSource); }
    std::shared_ptr<PieChartDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<PieChartDelegate> delegate) { delegate_ = std::move(delegate); }

    double startPieAngle() const { return startPieAngle_; }
    void setStartPieAngle(double radians) { startPieAngle_ = radians; }
    double animationSpeed() const { return animationSpeed_; }
    void setAnimationSpeed(double speed) { animationSpeed_ = speed; }
    CGFloat labelRadius() const { return labelRadius_; }
    void setLabelRadius(CGFloat radius) { labelRadius_ = radius; }
    bool showPercentage() const { return showPercentage_; }
    void setShowPercentage(bool show) { showPercentage_ = show; }
    const std::shared_ptr<UIFont>& labelFont() const { return labelFont_; }
    void setLabelFont(std::shared_ptr<UIFont> font) { labelFont_ = std::move(font); }
    const std::shared_ptr<UIColor>& labelColor() const { return labelColor_; }
    void setLabelColor(std::shared_ptr<UIColor> color) { labelColor_ = std::move(color); }
    const std::shared_ptr<UIColor>& labelShadowColor() const { return labelShadowColor_; }
    void setLabelShadowColor(std::shared_ptr<UIColor> color) { labelShadowColor_ = std::move(color); }
    // The disc behind the slices; nullptr draws none.
    const std::shared_ptr<UIColor>& pieBackgroundColor() const { return pieBackgroundColor_; }
    void setPieBackgroundColor(std::shared_ptr<UIColor> color) { pieBackgroundColor_ = std::move(color); }

    CGFloat pieRadius() const;
    CGPoint pieCenter() const;

    // Asks the data source again and rebuilds the slices and their labels.
    void reloadData();
    const std::vector<Slice>& slices() const { return slices_; }
    // The slice labels, one per slice, in slice order; overlapping ones are hidden.
    const std::vector<std::shared_ptr<UILabel>>& sliceLabels() const { return labels_; }

    void drawRect(CGContext& context) override;

private:
    std::weak_ptr<PieChartDataSource> dataSource_;
    std::weak_ptr<PieChartDelegate> delegate_;
    double startPieAngle_ = 0;
    double animationSpeed_ = 0.5;
    CGFloat labelRadius_ = 0;
    bool showPercentage_ = true;
    std::shared_ptr<UIFont> labelFont_;
    std::shared_ptr<UIColor> labelColor_;
    std::shared_ptr<UIColor> labelShadowColor_;
    std::shared_ptr<UIColor> pieBackgroundColor_;
    std::vector<Slice> slices_;
    std::vector<std::shared_ptr<UILabel>> labels_;
    // Where and how the labels were last made.
    struct LabelLook {
        CGPoint centre;
        CGFloat radius = 0;
        std::shared_ptr<UIColor> color;
        std::shared_ptr<UIFont> font;
        bool operator==(const LabelLook&) const = default;
    };
    std::optional<LabelLook> drawnLook_;
};
