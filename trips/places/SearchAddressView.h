#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/maps/MKLocalSearchCompleter.h"
#include "platform/ui/UISearchBarDelegate.h"
#include "platform/ui/UITableViewDataSource.h"
#include "platform/ui/UITableViewDelegate.h"
#include "platform/ui/UIView.h"

class UIButton;
class UILabel;
class UISearchBar;
class UITableView;
struct PlaceData;

class SearchAddressViewDelegate {
public:
    virtual ~SearchAddressViewDelegate() = default;
    virtual void didSearchAddressTapped(const std::shared_ptr<PlaceData>& place) = 0;
};

// The address search popup: a search field, suggestions from the device's
// place search (from two typed characters on) and a close button. A chosen
// suggestion is geocoded and handed to the delegate as a place with a name,
// a one-line address and coordinates; one that cannot be located leaves the
// popup open. A search that found nothing says "No places found"; while the
// towns of the place-name data are still being read, a line under the
// suggestions says "Loading places…" and the search runs again once they are in.
// Suggestions nearer the search's region come first. While the text stays the
// same, an answer keeps the rows shown where they are and adds the places it
// found besides after them, so the row under the pointer stays the one aimed at.
class SearchAddressView : public UIView,
                          public UITableViewDataSource,
                          public UITableViewDelegate,
                          public UISearchBarDelegate,
                          public MKLocalSearchCompleterDelegate {
    struct Token {};

public:
    static constexpr std::size_t kMinimumQueryLength = 2;

    static std::shared_ptr<SearchAddressView> create(CGRect frame);
    SearchAddressView(Token, CGRect frame);

    void setup();
    void doneButtonTapped();
    // The middle of the region searched (where the place sought likely is), when known.
    void setRegionCenter(std::optional<CLLocationCoordinate2D> center);
    // Once shown in its window: the field takes the keys, holding `typed`
    // (what the person already typed where the search was asked for), whose
    // suggestions are asked for at once.
    void beginTyping(const std::string& typed);
    void openInAnimation();
    void closeInAnimation();

    // Search field.
    void searchBarTextDidBeginEditing(const std::shared_ptr<UISearchBar>& searchBar) override;
    void searchBarTextDidEndEditing(const std::shared_ptr<UISearchBar>& searchBar) override;
    void searchBarSearchButtonClicked(const std::shared_ptr<UISearchBar>& searchBar) override;
    void searchBarCancelButtonClicked(const std::shared_ptr<UISearchBar>& searchBar) override;
    bool shouldChangeTextInRange(const std::shared_ptr<UISearchBar>& searchBar, NSRange range,
                                 const std::string& text) override;
    void textDidChange(const std::shared_ptr<UISearchBar>& searchBar, const std::string& searchText) override;

    // Completer.
    void completerDidUpdateResults(MKLocalSearchCompleter& completer) override;
    void didFailWithError(MKLocalSearchCompleter& completer, const std::shared_ptr<NSError>& error) override;

    // List.
    long numberOfRowsInSection(const std::shared_ptr<UITableView>& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                                           const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, const NSIndexPath& indexPath) override;
    void scrollViewDidScroll(const std::shared_ptr<UIScrollView>& scrollView) override;

    std::shared_ptr<SearchAddressViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate_(std::weak_ptr<SearchAddressViewDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<UITableView> tableView() const { return tableView_.lock(); }
    void setTableView_(std::weak_ptr<UITableView> tableView) { tableView_ = std::move(tableView); }
    std::shared_ptr<UISearchBar> searchBar() const { return searchBar_.lock(); }
    void setSearchBar(std::weak_ptr<UISearchBar> searchBar) { searchBar_ = std::move(searchBar); }
    void setDoneButton(std::weak_ptr<UIButton> button) { doneButton_ = std::move(button); }
    std::shared_ptr<UIButton> doneButton() const { return doneButton_.lock(); }
    void setNoPlacesLabel(std::weak_ptr<UILabel> label) { noPlacesLabel_ = std::move(label); }
    std::shared_ptr<UILabel> noPlacesLabel() const { return noPlacesLabel_.lock(); }
    // The list's footer while towns are being read ("Loading places…").
    void setLoadingFooter(std::shared_ptr<UIView> footer) { loadingFooter_ = std::move(footer); }
    const std::shared_ptr<UIView>& loadingFooter() const { return loadingFooter_; }
    const std::shared_ptr<UIView>& bgView() const { return bgView_; }
    const std::vector<MKLocalSearchCompletion>& completerResults() const { return completerResults_; }
    const std::shared_ptr<MKLocalSearchCompleter>& localSearchCompleter() const { return localSearchCompleter_; }

private:
    void search(const std::string& text);
    void townsRead();
    // The completer's answer for `fragment`, the rows shown kept in place when it is their text's.
    void showResults(const std::string& fragment, const std::vector<MKLocalSearchCompletion>& found);

    std::shared_ptr<UIView> bgView_;
    std::weak_ptr<UISearchBar> searchBar_;
    std::weak_ptr<UIButton> doneButton_;
    std::weak_ptr<UILabel> noPlacesLabel_;
    std::shared_ptr<UIView> loadingFooter_;
    bool awaitingTowns_ = false;
    std::shared_ptr<MKLocalSearchCompleter> localSearchCompleter_;
    std::vector<MKLocalSearchCompletion> completerResults_;
    // The text the rows shown were found for.
    std::string shownFragment_;
    std::weak_ptr<SearchAddressViewDelegate> delegate_;
    std::weak_ptr<UITableView> tableView_;
    bool closing_ = false;
};
