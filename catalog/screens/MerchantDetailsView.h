#pragma once
#include <memory>

#include "catalog/screens/CatalogPopup.h"
#include "catalog/screens/KeyValueView.h"
#include "store/CatalogRecords.h"

class UIButton;
class ZVParentViewController;

class MerchantDetailViewDelegate {
public:
    virtual ~MerchantDetailViewDelegate() = default;
    // The search button was tapped.
    virtual void didMerchantBtnTapped() = 0;
    // Done stored the merchant; the catalogue changed.
    virtual void didMerchantRefresh() = 0;
};

// The "Merchant Details" popup: the nine fields of a merchant in a key/value
// form, a place-search button, Cancel and Done. It stores the merchant at Done
// and stays open, with a message, when the name is missing or taken or the
// e-mail address is not one.
class MerchantDetailsView : public CatalogPopup {
public:
    explicit MerchantDetailsView(CGRect frame);
    static std::shared_ptr<MerchantDetailsView> create(CGRect frame);

    void setDelegate(std::weak_ptr<MerchantDetailViewDelegate> delegate) { delegate_ = std::move(delegate); }
    void setParentViewCtrl(std::weak_ptr<ZVParentViewController> parent) { parentVc_ = std::move(parent); }
    void setIsEdit_(bool isEdit) { isEdit_m = isEdit; }
    // Copies the merchant's ten fields (nothing: all empty) and shows them in the form.
    void setMerchantData(const std::shared_ptr<MerchantData>& merchant);
    // Reads what the form shows, typed text included, into merchantData_.
    void readForm();

    void searchMerchantTapped();
    void saveButtonTapped();
    void cancelButtonTapped();

    const std::shared_ptr<MerchantData>& merchantData_() const { return merchantData_m; }
    const std::shared_ptr<KeyValueView>& kvView_() const { return kvView_m; }
    bool isEdit_() const { return isEdit_m; }
    const std::shared_ptr<UIButton>& searchButton() const { return searchButton_; }

private:
    void build();

    std::shared_ptr<MerchantData> merchantData_m = std::make_shared<MerchantData>();
    std::shared_ptr<KeyValueView> kvView_m;
    std::shared_ptr<UIButton> searchButton_;
    bool isEdit_m = false;
    std::weak_ptr<ZVParentViewController> parentVc_;
    std::weak_ptr<MerchantDetailViewDelegate> delegate_;
};
