#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/NSError.h"
#include "platform/maps/GMSCoordinateBounds.h"
#include "platform/maps/PlaceSearchProvider.h"
#include "platform/ui/UISearchBarDelegate.h"
#include "platform/ui/UITableViewDataSource.h"
#include "platform/ui/UITableViewDelegate.h"
#include "platform/ui/UIViewController.h"

class UIButton;
class UISearchBar;
class UITableView;

// A place as the place search answers it; any field may be empty.
struct GMSPlace {
    std::string name;
    std::string formattedAddress;
    std::string phoneNumber;
    // `name` is a business's or other place's own, not only a town or an address.
    bool namedPlace = false;
};

class PlaceAutocompleteViewController;

class PlaceAutocompleteDelegate {
public:
    virtual ~PlaceAutocompleteDelegate() = default;
    virtual void didAutocompleteWithPlace(const std::shared_ptr<PlaceAutocompleteViewController>& viewController,
                                          const std::shared_ptr<GMSPlace>& place) = 0;
    virtual void didFailAutocompleteWithError(const std::shared_ptr<PlaceAutocompleteViewController>& viewController,
                                              const std::shared_ptr<NSError>& error) = 0;
    virtual void wasCancelled(const std::shared_ptr<PlaceAutocompleteViewController>& viewController) = 0;
    virtual void didRequestAutocompletePredictions(
        const std::shared_ptr<PlaceAutocompleteViewController>& viewController) = 0;
    virtual void didUpdateAutocompletePredictions(
        const std::shared_ptr<PlaceAutocompleteViewController>& viewController) = 0;
};

// The modal place-search screen: a search bar with Cancel and the places
// found for the typed text, from the device's place search (PlaceSearch, the
// same service the address search asks). Each change of the text asks once;
// only the answer to the latest text is shown, and places inside the bounds
// come first. Picking a row hands its place to the delegate; a failed search
// is reported as such. Main thread only.
class PlaceAutocompleteViewController : public UIViewController,
                                        public UISearchBarDelegate,
                                        public UITableViewDataSource,
                                        public UITableViewDelegate {
public:
    std::shared_ptr<PlaceAutocompleteDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<PlaceAutocompleteDelegate> delegate) { delegate_ = std::move(delegate); }
    const GMSCoordinateBounds& autocompleteBounds() const { return bounds_; }
    void setAutocompleteBounds(GMSCoordinateBounds bounds) { bounds_ = bounds; }
    const std::vector<PlaceSearchResult>& currentPredictions() const { return predictions_; }

    std::shared_ptr<UISearchBar> searchBar() const { return searchBar_; }
    std::shared_ptr<UITableView> tableView() const { return tableView_; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    void textDidChange(const std::shared_ptr<UISearchBar>& searchBar, const std::string& searchText) override;
    void searchBarCancelButtonClicked(const std::shared_ptr<UISearchBar>& searchBar) override;

    long numberOfRowsInSection(const std::shared_ptr<UITableView>& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                                           const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, const NSIndexPath& indexPath) override;

private:
    std::shared_ptr<PlaceAutocompleteViewController> self();
    void search(const std::string& text);
    void answered(std::vector<PlaceSearchResult> found, const std::shared_ptr<NSError>& error);

    std::weak_ptr<PlaceAutocompleteDelegate> delegate_;
    GMSCoordinateBounds bounds_;
    std::vector<PlaceSearchResult> predictions_;
    std::shared_ptr<UISearchBar> searchBar_;
    std::shared_ptr<UITableView> tableView_;
    unsigned long generation_ = 0;
};
