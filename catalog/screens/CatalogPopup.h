#pragma once
#include <functional>
#include <memory>

#include "platform/ui/UIView.h"
#include "store/AppConstants.h"

// A popup of the catalogue: a view over the whole window whose own background
// is the dimmed backdrop, with a card inside, in the area of the window it was
// made for (the page column for what a page opens, else the window). It opens
// by growing the card from 0.4 while the backdrop darkens, and closes by
// shrinking and fading the card; then it removes itself and runs didClose.
class CatalogPopup : public UIView {
public:
    explicit CatalogPopup(CGRect area);

    const std::shared_ptr<UIView>& card() const { return card_; }
    // The area it was made for, in its own coordinates: where its card goes,
    // and what a popup it opens is made for.
    CGRect area() const { return area_; }
    bool isClosing() const { return closing_; }

    void didMoveToSuperview() override;

protected:
    // Makes the card (styled as a popup card) at `frame` inside the popup.
    void makeCard(CGRect frame);
    void open();
    // Queued on the main loop; a second call does nothing.
    void close();
    // Runs once the popup has left its superview after close().
    virtual void didClose() {}

    template <class T>
    std::weak_ptr<T> weakSelf() {
        return std::static_pointer_cast<T>(shared_from_this());
    }

private:
    explicit CatalogPopup(const AppConstants::PopupPlacement& place);

    CGRect area_;
    std::shared_ptr<UIView> card_;
    bool closing_ = false;
    bool closed_ = false;
};
