#pragma once
#include <memory>
#include <vector>

#include "platform/charts/PieChart.h"

// The ring chart of the summary screens: the platform's pie fed with the
// values and colours it is given, with a white disc and a faint ring over its
// centre. Slice i takes colour i modulo the number of colours. It draws
// nothing until a host sets slices and reloads.
class PieChartView : public UIView, public PieChartDataSource, public PieChartDelegate {
    struct Token {};

public:
    static std::shared_ptr<PieChartView> create(CGRect frame);
    PieChartView(Token, CGRect frame);

    // The eight default slice colours.
    static std::vector<std::shared_ptr<UIColor>> getSliceColors();

    void initPieProperties();
    void createPieView();
    // A new chart from the current slices and colours; the ring fades in after 0.5 s.
    void reloadData();
    void showRingCircle();

    const std::vector<double>& slices() const { return slices_; }
    void setSlices(std::vector<double> slices) { slices_ = std::move(slices); }
    const std::vector<std::shared_ptr<UIColor>>& sliceColors() const { return sliceColors_; }
    void setSliceColors(std::vector<std::shared_ptr<UIColor>> colors) { sliceColors_ = std::move(colors); }
    const std::shared_ptr<PieChart>& pieChart() const { return pieChart_; }
    void setPieChart(std::shared_ptr<PieChart> chart) { pieChart_ = std::move(chart); }

    long numberOfSlicesInPieChart(const PieChart& pieChart) override;
    double valueForSliceAtIndex(const PieChart& pieChart, long index) override;
    std::shared_ptr<UIColor> colorForSliceAtIndex(const PieChart& pieChart, long index) override;

    std::shared_ptr<UIView> ringCircle_;
    std::shared_ptr<UIView> innerCircle_;
    double outerCircleRadius_ = 75;
    double ringCircleRadius_ = 40;
    double innerCircleRadius_ = 35;
    double labelRadius_ = 90;
    double labelFont_ = 13;

private:
    std::vector<double> slices_;
    std::vector<std::shared_ptr<UIColor>> sliceColors_;
    std::shared_ptr<PieChart> pieChart_;
};
