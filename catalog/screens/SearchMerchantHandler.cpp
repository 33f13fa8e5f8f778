/*
 * Opens a place search near the device and turns its result into a merchant record for one
 * observer. The search screen reports back through the delegate methods, which also switch the
 * network spinner on and off. A chosen place and a failure reach the observer, while a cancelled
 * search only closes the screen. Parent and observer are held weakly, so either may disappear
 * during a search.
 */
#include "catalog/screens/SearchMerchantHandler.h"

#include "platform/location/CLLocationManager.h"
#include "platform/ui/UIApplication.h"
#include "shell/controls/ZVParentViewController.h"

SearchMerchantHandler::SearchMerchantHandler(std::weak_ptr<ZVParentViewController> parent)
    : parentVc_(std::move(parent)) {
    // The view shows nothing, so it must not catch touches meant for the views around it.
    setUserInteractionEnabled(false);
}

void SearchMerchantHandler::openSearchAddress() {
    auto search = std::make_shared<PlaceAutocompleteViewController>();
    search->setDelegate(std::static_pointer_cast<SearchMerchantHandler>(shared_from_this()));
    // A manager of its own, for the moment of opening: the position the device already knows.
    auto manager = std::make_shared<CLLocationManager>();
    manager->setDesiredAccuracy(kCLLocationAccuracyBestForNavigation);
    manager->startUpdatingHeading();
    manager->startUpdatingLocation();
    auto location = manager->location();
    // Without a known position both values fall back to 0, and the search is then biased to the
    // area around latitude 0 and longitude 0.
    const double latitude = location ? location->coordinate().latitude : 0;
    const double longitude = location ? location->coordinate().longitude : 0;
    // The two points are opposite corners. At latitude 40 the box runs from 39.999 to 40.001,
    // about 220 metres from south to north.
    search->setAutocompleteBounds(
        GMSCoordinateBounds(CLLocationCoordinate2D{latitude + kBiasDegrees, longitude + kBiasDegrees},
                            CLLocationCoordinate2D{latitude - kBiasDegrees, longitude - kBiasDegrees}));
    manager->stopUpdatingLocation();
    // If the parent is gone nothing is presented, and the search screen is released on return.
    if (auto parent = parentVc_.lock()) parent->presentViewController(search, true, nullptr);
}

namespace {
// The indicator belongs to the whole application, so each way out of a search has to switch it off
// again.
void showNetworkActivity(bool visible) { UIApplication::sharedApplication().setNetworkActivityIndicatorVisible(visible); }
}  // namespace

void SearchMerchantHandler::didAutocompleteWithPlace(const std::shared_ptr<PlaceAutocompleteViewController>& viewController,
                                                     const std::shared_ptr<GMSPlace>& place) {
    showNetworkActivity(false);
    // Dismissed without animation and before the observer is told, so the observer does not act
    // with the search screen still in place.
    viewController->dismissViewControllerAnimated(false, nullptr);
    auto merchant = std::make_shared<MerchantData>();
    merchant->name_ = place->name;
    merchant->address1_ = place->formattedAddress;
    merchant->phone_ = place->phoneNumber;
    // Has to be set before notify, because the observer reads it through chosenPlaceIsNamed()
    // during that call.
    chosenPlaceIsNamed_ = place->namedPlace;
    if (auto observer = observer_.lock()) observer->notify(merchant, kPlaceChosen);
}

// The observer learns only that the search failed: the merchant is null and the error is not
// passed on, so it must look at the type before using the merchant.
void SearchMerchantHandler::didFailAutocompleteWithError(
    const std::shared_ptr<PlaceAutocompleteViewController>& viewController, const std::shared_ptr<NSError>&) {
    showNetworkActivity(false);
    viewController->dismissViewControllerAnimated(false, nullptr);
    if (auto observer = observer_.lock()) observer->notify(nullptr, kSearchFailed);
}

// A search still on its way when the user cancels never answers, so the spinner stops here too.
void SearchMerchantHandler::wasCancelled(const std::shared_ptr<PlaceAutocompleteViewController>& viewController) {
    showNetworkActivity(false);
    viewController->dismissViewControllerAnimated(false, nullptr);
}

// Each request for predictions starts the spinner; their arrival, a choice, a failure or a cancel
// stops it.
void SearchMerchantHandler::didRequestAutocompletePredictions(const std::shared_ptr<PlaceAutocompleteViewController>&) {
    showNetworkActivity(true);
}

void SearchMerchantHandler::didUpdateAutocompletePredictions(const std::shared_ptr<PlaceAutocompleteViewController>&) {
    showNetworkActivity(false);
}
