#pragma once
#include <functional>
#include <memory>

#include "catalog/screens/MerchantDetailsView.h"
#include "catalog/screens/SearchMerchantHandler.h"

// What the merchant screens share: they open the merchant editor over the key
// window, run its place search and hand the picked place to it, and refresh
// their list after its Done.
class MerchantEditing : public MerchantDetailViewDelegate,
                        public SearchMerchantObserver,
                        public std::enable_shared_from_this<MerchantEditing> {
public:
    // `refresh` runs after an editor's Done went through.
    MerchantEditing(std::weak_ptr<ZVParentViewController> parent, std::function<void()> refresh);

    // The search handler, to be added (invisible) to the owner's view.
    const std::shared_ptr<SearchMerchantHandler>& sm_handler_() const { return handler_; }
    // The editor opened last: to add (nothing) or to edit the merchant.
    const std::shared_ptr<MerchantDetailsView>& merchantDetailsView_() const { return editor_; }
    void openEditor(const std::shared_ptr<MerchantData>& merchant, bool isEdit);

    void didMerchantBtnTapped() override;
    void didMerchantRefresh() override;
    void notify(const std::shared_ptr<MerchantData>& merchant, unsigned long type) override;

private:
    std::weak_ptr<ZVParentViewController> parentVc_;
    std::function<void()> refresh_;
    std::shared_ptr<SearchMerchantHandler> handler_;
    std::shared_ptr<MerchantDetailsView> editor_;
};
