#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/UIView.h"

class UIImageView;
class UILabel;

// Hears the kind chosen in the "Filter by" drop-down.
class HistoryFilterViewDelegate {
public:
    virtual ~HistoryFilterViewDelegate() = default;
    virtual void didFilterTypeSelected(const std::string& filterType) = 0;
};

// The "Filter by" drop-down: "Day", "Month" and "Year" on a white card under a
// pointer, the current kind ticked. A tap on a row reports its kind (also the
// one already chosen) and closes; a tap on the dimmed area closes without a word.
// Made with create() for the page's area of the window (it dims all of the
// window, its card on the page); the caller sets the delegate and adds it to the window.
class HistoryFilterView : public UIView {
protected:
    struct Token {};
    // Where the card and its pointer sit and how it opens and closes.
    struct Placement {
        std::string title;
        std::vector<std::string> entries;
        CGRect card;           // the open card
        CGPoint pointer;       // top-left of the 10 x 10 pointer
        bool growFromCorner;   // grows from its top-right corner instead of its top edge
        bool fadePointer;
        double closeDelay;
        double closedY;        // the card's top once shut
    };

public:
    static constexpr double kPopupWidth = 140;
    static constexpr double kPopupHeight = 174;
    static constexpr double kRowHeight = 40;
    static constexpr double kTitleHeight = 30;

    static std::shared_ptr<HistoryFilterView> create(CGRect frame, double yPos, const std::string& type);
    explicit HistoryFilterView(Token, CGRect frame);
    virtual ~HistoryFilterView() = default;

    std::shared_ptr<HistoryFilterViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate_(std::weak_ptr<HistoryFilterViewDelegate> delegate) { delegate_ = std::move(delegate); }

    void filterTypeTapped(long row);
    void closeView();
    void openWithAnimation();

    const std::string& selectedType() const { return selectedType_; }
    const std::shared_ptr<UIView>& popupView() const { return popupView_; }
    const std::vector<std::shared_ptr<UILabel>>& textLabels() const { return textLblArr_; }
    const std::vector<std::shared_ptr<UIImageView>>& ticks() const { return tickImgArr_; }

protected:
    void selectType(std::string type) { selectedType_ = std::move(type); }
    void build(Placement placement);
    // Tells the delegate of the kind chosen.
    virtual void report(const std::string& type);

private:
    void setTriangle();
    void markSelection();

    Placement placement_;
    double yPos_ = 0;
    std::shared_ptr<UIView> bgView_;
    std::shared_ptr<UIView> popupView_;
    std::shared_ptr<UIView> triangleContainer_;
    std::vector<std::string> filterTypeArr_;
    std::vector<std::shared_ptr<UILabel>> textLblArr_;
    std::vector<std::shared_ptr<UIImageView>> tickImgArr_;
    std::string selectedType_;
    bool closing_ = false;
    std::weak_ptr<HistoryFilterViewDelegate> delegate_;
};
