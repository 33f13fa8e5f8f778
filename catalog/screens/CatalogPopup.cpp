/*
 * Carries a popup from card to removal: a subclass calls makeCard before open, since the animator
 * is handed card_, and close leads to didClose through didMoveToSuperview.
 */
#include "catalog/screens/CatalogPopup.h"

#include "catalog/screens/CatalogLook.h"
#include "shell/popups/PopupAnimator.h"

CatalogPopup::CatalogPopup(CGRect area) : CatalogPopup(AppConstants::popupPlacement(area)) {}

CatalogPopup::CatalogPopup(const AppConstants::PopupPlacement& place) : UIView(place.frame), area_(place.area) {
    setBackgroundColor(UIColor::clearColor());
}

void CatalogPopup::makeCard(CGRect frame) {
    card_ = std::make_shared<UIView>(frame);
    CatalogLook::styleCard(*card_);
    addSubview(card_);
}

void CatalogPopup::open() { PopupAnimator::openStandard(shared_from_this(), card_); }

void CatalogPopup::close() {
    if (closing_) return;
    closing_ = true;
    endEditing(true);
    PopupAnimator::closeStandard(shared_from_this(), shared_from_this(), card_);
}

void CatalogPopup::didMoveToSuperview() {
    UIView::didMoveToSuperview();
    // Leaving the superview without close() first does not run didClose, and closed_ keeps it to a
    // single run.
    if (closing_ && !closed_ && !superview()) {
        closed_ = true;
        didClose();
    }
}
