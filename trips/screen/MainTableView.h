#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/UIView.h"

class CountingLabel;
struct MainViewData;

// The trip's summary as a four-row totals table: distance driven,
// deductions, expenses and their total, each with its icon.
class MainTableView : public UIView {
    struct Token {};

public:
    static constexpr CGFloat kRowHeight = 50;
    static constexpr long kDetailTag = 100;  // the detail label of row i is tagged 100 + i

    static std::shared_ptr<MainTableView> create(CGRect frame);
    MainTableView(Token, CGRect frame);

    void setMainViewData_(std::shared_ptr<MainViewData> data) { mainViewData_m = std::move(data); }
    const std::shared_ptr<MainViewData>& mainViewData_() const { return mainViewData_m; }
    // The rows' amounts from the summary, in the user's unit and currency.
    void updateTableDetails();
    // Counts the label up from 70 % of the number to the number.
    static void setLabelWithAnimation(const std::shared_ptr<CountingLabel>& label, double number);

    const std::vector<std::string>& rowTexts() const { return rowTexts_; }
    std::shared_ptr<CountingLabel> detailLabel(long row) const;

private:
    void build();

    std::shared_ptr<MainViewData> mainViewData_m;
    std::vector<std::string> rowTexts_;
    std::vector<std::string> rowIcons_;
    std::shared_ptr<UIView> card_;
    std::shared_ptr<CountingLabel> currentDetailLabel_;
};
