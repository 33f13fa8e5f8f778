#pragma once
#include <algorithm>
#include <memory>

#include "platform/ui/UIColor.h"
#include "platform/ui/UIView.h"

// A row of dots, one per page, the current one highlighted. The dots are
// plain round views, so it draws like any view.
class UIPageControl : public UIView {
public:
    using UIView::UIView;

    long numberOfPages() const { return numberOfPages_; }
    void setNumberOfPages(long pages) {
        numberOfPages_ = std::max(0L, pages);
        setCurrentPage(currentPage_);
    }
    long currentPage() const { return currentPage_; }
    // Clamped to the pages there are.
    void setCurrentPage(long page) {
        currentPage_ = std::clamp(page, 0L, std::max(0L, numberOfPages_ - 1));
        placeDots();
    }

private:
    void placeDots() {
        const auto old = subviews();  // a copy: removing changes the list
        for (const auto& dot : old) dot->removeFromSuperview();
        constexpr double kDot = 7, kGap = 9;
        const double start = (bounds().size.width - numberOfPages_ * (kDot + kGap) + kGap) / 2;
        for (long i = 0; i < numberOfPages_; ++i) {
            auto dot = std::make_shared<UIView>(
                CGRectMake(start + i * (kDot + kGap), (bounds().size.height - kDot) / 2, kDot, kDot));
            dot->layer()->setCornerRadius(kDot / 2);
            dot->setBackgroundColor(i == currentPage_ ? UIColor::colorWithWhite(0.2, 1) : UIColor::colorWithWhite(0.75, 1));
            addSubview(dot);
        }
    }

    long numberOfPages_ = 0;
    long currentPage_ = 0;
};
