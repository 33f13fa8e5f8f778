/*
 * Drives a pie chart from a small in-memory data source and checks the slices, labels and pixels
 * that follow. Each test sets the values, calls `reloadData` and then reads the chart's state,
 * since slices and labels are made from the source at that call. Angles are in radians and grow
 * clockwise on screen because y points down. Labels are checked for text, for position, for hiding
 * when crowded and for being reused when the shares stay the same.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "platform/charts/PieChart.h"
#include "platform/graphics/UIImage.h"
#include "platform/graphics/ViewRenderer.h"
#include "platform/ui/UILabel.h"
#include "tests/support/TestEnvironment.h"

namespace {

// Even indexes are red and odd ones blue, which the pixel checks use to tell neighbouring slices
// apart. An index outside the values throws from `at`, so a chart that asks for too many slices
// fails the test.
struct Values : PieChartDataSource {
    std::vector<double> values;
    long numberOfSlicesInPieChart(const PieChart&) override { return static_cast<long>(values.size()); }
    double valueForSliceAtIndex(const PieChart&, long i) override { return values.at(static_cast<std::size_t>(i)); }
    std::shared_ptr<UIColor> colorForSliceAtIndex(const PieChart&, long i) override {
        return i % 2 ? UIColor::colorWithRed(0, 0, 1, 1) : UIColor::colorWithRed(1, 0, 0, 1);
    }
};

class PieChartTest : public DrivloTest {};

TEST_F(PieChartTest, OnlyPositiveValuesGetSlicesAndNoPositiveSumDrawsNone) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Shares are taken of the positive values alone: {-5, 2} sums to less than zero, yet the 2
    // gets a full slice. In "many" the zero and the NaN are skipped, 30 + 10 + 60 makes 100, and
    // the last slice keeps its source index 3 rather than becoming 2.
    struct Case {
        const char* name;
        std::vector<double> values;
        std::vector<long> sliced;  // data-source indexes that get a slice
        std::vector<std::string> labels;
    };
    const Case cases[] = {
        {"none", {}, {}, {}},
        {"zero sum", {0, 0}, {}, {}},
        {"negative sum", {-5, 2}, {1}, {"100%"}},
        {"all negative", {-5, -2}, {}, {}},
        {"one", {12.5}, {0}, {"100%"}},
        {"many", {30, 10, 0, 60, nan}, {0, 1, 3}, {"30%", "10%", "60%"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto source = std::make_shared<Values>();
        source->values = c.values;
        auto chart = std::make_shared<PieChart>(CGRectMake(0, 0, 200, 150));
        chart->setDataSource(source);
        chart->setLabelRadius(90);
        chart->reloadData();
        std::vector<long> sliced;
        std::vector<std::string> labels;
        double swept = 0;
        for (const auto& slice : chart->slices()) {
            sliced.push_back(slice.index);
            swept += slice.endAngle - slice.startAngle;
            EXPECT_GT(slice.endAngle, slice.startAngle);
        }
        for (const auto& label : chart->sliceLabels()) labels.push_back(label->text());
        EXPECT_EQ(sliced, c.sliced);
        EXPECT_EQ(labels, c.labels);
        if (!sliced.empty()) {
            // Whatever was skipped, the slices that remain must close the full circle.
            EXPECT_NEAR(swept, 2 * M_PI, 1e-9);
        }
        // Drawing never fails, with or without slices.
        EXPECT_NE(ViewRenderer::renderViewToImage(chart, 1), nullptr);
    }
}

TEST_F(PieChartTest, SlicesRunClockwiseFromTheStartAngleWithLabelsOnTheLabelRadius) {
    auto source = std::make_shared<Values>();
    // The shares are a quarter, a quarter and a half, so from the start angle the slices cover 0
    // to 90, 90 to 180 and 180 to 360 degrees.
    source->values = {1, 1, 2};
    auto chart = std::make_shared<PieChart>(CGRectMake(0, 0, 300, 150));
    chart->setDataSource(source);
    chart->setStartPieAngle(2 * M_PI);
    chart->setLabelRadius(90);
    chart->reloadData();
    ASSERT_EQ(chart->slices().size(), 3u);
    EXPECT_DOUBLE_EQ(chart->slices()[0].startAngle, 2 * M_PI);
    EXPECT_NEAR(chart->slices()[1].startAngle, 2 * M_PI + M_PI / 2, 1e-12);
    // Half the shorter side of the 300 by 150 frame.
    EXPECT_EQ(chart->pieRadius(), 75);
    // The first slice's label sits on the label radius or, where its text
    // would touch the ring there, just clear of it, at 45 degrees below the right.
    const CGRect label = chart->sliceLabels()[0]->frame();
    // The frame gives the label's top left corner, so half its size is added to measure from
    // centre to centre.
    const CGPoint centre = chart->pieCenter();
    const double dx = label.origin.x + label.size.width / 2 - centre.x;
    const double dy = label.origin.y + label.size.height / 2 - centre.y;
    EXPECT_GE(std::hypot(dx, dy), 90);
    // The upper bound is 75 + 4 + 26.9, about 105.9, for a label of 50 by 20.
    EXPECT_LE(std::hypot(dx, dy), 75 + 4 + std::hypot(50 / 2.0, 20 / 2.0));  // the gap and half the label
    EXPECT_GT(dx, 0);
    EXPECT_GT(dy, 0);

    // The pixels follow: red right-below the centre, blue left-below, red above (the half slice).
    auto image = ViewRenderer::renderViewToImage(chart, 1);
    // At scale 1 a pixel matches a point of the view, with the centre at (150, 75). The probes lie
    // at about 34, 146 and 270 degrees, one inside each slice; the third slice is red again
    // because its index 2 is even.
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->pixelAt(150 + 30, 75 + 20), (RGBA8{255, 0, 0, 255}));
    EXPECT_EQ(image->pixelAt(150 - 30, 75 + 20), (RGBA8{0, 0, 255, 255}));
    EXPECT_EQ(image->pixelAt(150, 75 - 40), (RGBA8{255, 0, 0, 255}));
}

TEST_F(PieChartTest, LabelsOfThinNeighbouringSlicesDoNotPileUp) {
    auto source = std::make_shared<Values>();
    // Each thin slice spans 3.6 degrees, which on a radius of 90 puts neighbouring label centres
    // about 5.7 points apart, too close for all of them to be shown.
    source->values = {97, 1, 1, 1};
    auto chart = std::make_shared<PieChart>(CGRectMake(0, 0, 300, 150));
    chart->setDataSource(source);
    chart->setLabelRadius(90);
    chart->reloadData();
    const auto& labels = chart->sliceLabels();
    // A crowded label is hidden, not removed, so labels still match slices by index.
    ASSERT_EQ(labels.size(), 4u);
    EXPECT_FALSE(labels[0]->isHidden()) << "the large slice keeps its label";
    EXPECT_FALSE(labels[1]->isHidden()) << "the first thin slice has room";
    long shown = 0;
    for (const auto& label : labels) shown += !label->isHidden();
    EXPECT_LT(shown, 4);
    for (std::size_t i = 0; i < labels.size(); ++i)
        for (std::size_t j = i + 1; j < labels.size(); ++j)
            if (!labels[i]->isHidden() && !labels[j]->isHidden()) {
                // Checks every pair of visible labels, not just neighbours, since hiding one label
                // brings those on either side of it next to each other.
                EXPECT_GT(std::hypot(labels[i]->center().x - labels[j]->center().x,
                                     labels[i]->center().y - labels[j]->center().y), 10);
            }
}

}  // namespace

// A reload with the same shares (as at every live step of a trip) keeps its
// labels and takes the new values; new shares, a new size or a new label
// radius make the labels again, where they now belong.
TEST_F(PieChartTest, AReloadWithTheSameSharesKeepsItsLabelsAndTakesTheNewValues) {
    auto source = std::make_shared<Values>();
    auto chart = std::make_shared<PieChart>(CGRectMake(0, 0, 200, 150));
    chart->setDataSource(source);
    // Steps run on one chart and build on each other: the larger frame and the label radius of 40
    // still apply when percentages are turned off. `change` may be empty and otherwise runs before
    // the reload.
    struct Step {
        const char* name;
        std::vector<double> values;
        std::function<void(PieChart&)> change;
        bool labelsKept;
        std::vector<std::string> texts;
    };
    const Step steps[] = {
        {"first", {1, 3}, nullptr, false, {"25%", "75%"}},
        {"same shares", {2, 6}, nullptr, true, {"25%", "75%"}},
        {"new shares", {1, 1}, nullptr, false, {"50%", "50%"}},
        {"new size", {1, 1}, [](PieChart& c) { c.setFrame(CGRectMake(0, 0, 300, 300)); }, false, {"50%", "50%"}},
        {"new label radius", {1, 1}, [](PieChart& c) { c.setLabelRadius(40); }, false, {"50%", "50%"}},
        {"percentages off", {1, 1}, [](PieChart& c) { c.setShowPercentage(false); }, false, {"", ""}},
    };
    // Holding the old labels here keeps them alive, so a new label cannot reuse an old one's
    // address and pass for it in the comparison below. It starts empty, which is why the first
    // step counts as not kept.
    std::vector<std::shared_ptr<UILabel>> before;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        source->values = step.values;
        if (step.change) step.change(*chart);
        chart->reloadData();
        ASSERT_EQ(chart->slices().size(), step.values.size());
        for (std::size_t i = 0; i < step.values.size(); ++i) {
            // Values must be fresh even when the labels are kept: {2, 6} has the same shares as
            // {1, 3} but other values.
            EXPECT_EQ(chart->slices()[i].value, step.values[i]);
            EXPECT_EQ(chart->sliceLabels()[i]->text(), step.texts[i]);
            EXPECT_EQ(chart->sliceLabels()[i]->superview().get(), chart.get());
            const double middle = (chart->slices()[i].startAngle + chart->slices()[i].endAngle) / 2;
            // Without a label radius the labels sit at two thirds of the pie radius, for example
            // at 50 when that is 75.
            const CGFloat radius = chart->labelRadius() > 0 ? chart->labelRadius() : chart->pieRadius() * 2 / 3;
            const CGRect frame = chart->sliceLabels()[i]->frame();
            EXPECT_NEAR(frame.origin.x + frame.size.width / 2, chart->pieCenter().x + radius * std::cos(middle), 1e-9);
            EXPECT_NEAR(frame.origin.y + frame.size.height / 2, chart->pieCenter().y + radius * std::sin(middle), 1e-9);
        }
        // Compares label pointers, so equal texts on newly made labels do not count as kept.
        EXPECT_EQ(chart->sliceLabels() == before, step.labelsKept);
        EXPECT_EQ(chart->subviews().size(), step.values.size()) << "old labels are taken off";
        before = chart->sliceLabels();
    }
}
