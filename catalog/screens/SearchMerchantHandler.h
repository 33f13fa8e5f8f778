#pragma once
#include <memory>

#include "platform/maps/PlaceAutocompleteViewController.h"
#include "platform/ui/UIView.h"
#include "store/CatalogRecords.h"

class ZVParentViewController;

class SearchMerchantObserver {
public:
    virtual ~SearchMerchantObserver() = default;
    // Type 0: a place was chosen (a merchant made from it); type 1: the search failed (nothing).
    virtual void notify(const std::shared_ptr<MerchantData>& merchant, unsigned long type) = 0;
};

// Runs one place search at a time: the search screen presented from the
// parent controller, biased to a small box around the device's position; the
// chosen place becomes a merchant for the observer. Invisible in its owner's view.
class SearchMerchantHandler : public UIView, public PlaceAutocompleteDelegate {
public:
    static constexpr unsigned long kPlaceChosen = 0;
    static constexpr unsigned long kSearchFailed = 1;
    static constexpr double kBiasDegrees = 0.001;

    // initWithParentVc:
    explicit SearchMerchantHandler(std::weak_ptr<ZVParentViewController> parent);

    void registor(std::weak_ptr<SearchMerchantObserver> observer) { observer_ = std::move(observer); }
    void openSearchAddress();
    // Whether the place chosen last has a name of its own (a business), not
    // only a town's, a street's or an address: read while the observer is told.
    bool chosenPlaceIsNamed() const { return chosenPlaceIsNamed_; }

    void didAutocompleteWithPlace(const std::shared_ptr<PlaceAutocompleteViewController>& viewController,
                                  const std::shared_ptr<GMSPlace>& place) override;
    void didFailAutocompleteWithError(const std::shared_ptr<PlaceAutocompleteViewController>& viewController,
                                      const std::shared_ptr<NSError>& error) override;
    void wasCancelled(const std::shared_ptr<PlaceAutocompleteViewController>& viewController) override;
    void didRequestAutocompletePredictions(const std::shared_ptr<PlaceAutocompleteViewController>&) override;
    void didUpdateAutocompletePredictions(const std::shared_ptr<PlaceAutocompleteViewController>&) override;

private:
    std::weak_ptr<ZVParentViewController> parentVc_;
    std::weak_ptr<SearchMerchantObserver> observer_;
    bool chosenPlaceIsNamed_ = false;
};
