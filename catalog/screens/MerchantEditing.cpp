#include "catalog/screens/MerchantEditing.h"

#include "catalog/services/MerchantCatalogue.h"
#include "store/AppConstants.h"

MerchantEditing::MerchantEditing(std::weak_ptr<ZVParentViewController> parent, std::function<void()> refresh)
    : parentVc_(parent), refresh_(std::move(refresh)), handler_(std::make_shared<SearchMerchantHandler>(parent)) {}

void MerchantEditing::openEditor(const std::shared_ptr<MerchantData>& merchant, bool isEdit) {
    auto keyWindow = AppConstants::keyWindow();
    if (!keyWindow) return;
    editor_ = MerchantDetailsView::create(keyWindow->bounds());
    editor_->setDelegate(shared_from_this());
    editor_->setParentViewCtrl(parentVc_);
    editor_->setMerchantData(merchant);
    editor_->setIsEdit_(isEdit);
    keyWindow->addSubview(editor_);
}

void MerchantEditing::didMerchantBtnTapped() {
    handler_->registor(shared_from_this());
    handler_->openSearchAddress();
}

void MerchantEditing::didMerchantRefresh() {
    if (refresh_) refresh_();
}

void MerchantEditing::notify(const std::shared_ptr<MerchantData>& merchant, unsigned long type) {
    // A failed search leaves the form as the user left it.
    if (type != SearchMerchantHandler::kPlaceChosen || !merchant || !editor_) return;
    // The place's fields fill the form; the edited merchant keeps its
    // identifier, and the name typed stays unless the place has one of its own.
    editor_->readForm();
    editor_->setMerchantData(
        MerchantCatalogue::withPlace(*editor_->merchantData_(), *merchant, handler_->chosenPlaceIsNamed()));
}
