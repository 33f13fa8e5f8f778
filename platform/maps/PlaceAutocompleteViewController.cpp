/*
 * Lays out a search bar above a table and turns typed text into rows of places. Each edit reaches
 * search(), which numbers the request with generation_ and asks PlaceSearch; an answer whose
 * number is still current goes to answered(), which fills predictions_ and reloads the table. The
 * table callbacks read their rows straight from predictions_, so that vector and the table must
 * change together. The listener hears of requests, updates, failures, a picked place and Cancel,
 * while closing the screen is not done here.
 */
#include "platform/maps/PlaceAutocompleteViewController.h"

#include <algorithm>

#include "platform/maps/PlaceSearch.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/TextMeasuring.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UISearchBar.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITableViewCell.h"

namespace {
// Registration in viewDidLoad() and dequeuing in cellForRowAtIndexPath() must use this same
// identifier.
const char* const kCellIdentifier = "kPlaceCell";
constexpr CGFloat kBarHeight = 56;
constexpr CGFloat kMargin = 8;
// A place's name, then its address smaller and in grey, rows parted by hairlines.
constexpr CGFloat kNameSize = 17;
constexpr CGFloat kAddressSize = 13;

// The edges count as inside. With invalid bounds, or for a place without a coordinate, the answer
// is false, so such places keep the service's order behind those in the box.
bool inside(const GMSCoordinateBounds& bounds, const std::optional<CLLocationCoordinate2D>& coordinate) {
    if (!bounds.isValid() || !coordinate) return false;
    return coordinate->latitude >= bounds.southWest().latitude && coordinate->latitude <= bounds.northEast().latitude &&
           coordinate->longitude >= bounds.southWest().longitude &&
           coordinate->longitude <= bounds.northEast().longitude;
}
}  // namespace

// Needs the screen to be owned by a shared_ptr already, so it cannot be called from a constructor.
std::shared_ptr<PlaceAutocompleteViewController> PlaceAutocompleteViewController::self() {
    return std::static_pointer_cast<PlaceAutocompleteViewController>(shared_from_this());
}

void PlaceAutocompleteViewController::viewDidLoad() {
    auto root = view();
    root->setBackgroundColor(UIColor::whiteColor());
    const CGRect bounds = root->bounds();
    // The bar starts under the status bar: with a status bar 20 high, the bar spans 20 to 76 and
    // the list begins at 76.
    const CGFloat top = UIApplication::sharedApplication().mainScene()->statusBarManager().statusBarFrame().size.height;
    searchBar_ = UISearchBar::create(CGRectMake(kMargin, top, bounds.size.width - 2 * kMargin, kBarHeight));
    searchBar_->setPlaceholder("Search");
    searchBar_->setShowsCancelButton(true);
    searchBar_->setDelegate(std::static_pointer_cast<UISearchBarDelegate>(self()));
    root->addSubview(searchBar_);
    const CGFloat listTop = top + kBarHeight;
    // The height is held at zero or more, for a view shorter than the bar.
    tableView_ = std::make_shared<UITableView>(
        CGRectMake(0, listTop, bounds.size.width, std::max<CGFloat>(0, bounds.size.height - listTop)),
        UITableViewStylePlain);
    tableView_->setRowHeight(60);
    // The list keeps its own look whatever the application sets for its tables.
    tableView_->setBackgroundColor(UIColor::whiteColor());
    tableView_->setSeparatorStyle(UITableViewCellSeparatorStyleSingleLine);
    tableView_->setSeparatorColor(UIColor::colorWithWhite(0.78, 1));
    // As in UIKit, an empty footer keeps hairlines from being drawn for empty rows below the last
    // place.
    tableView_->setTableFooterView(std::make_shared<UIView>());
    // The subtitle style is what gives a cell its second label, used for the address.
    tableView_->registerClass(
        [](const std::string& id) { return std::make_shared<UITableViewCell>(UITableViewCellStyleSubtitle, id); },
        kCellIdentifier);
    tableView_->setDataSource(std::static_pointer_cast<UITableViewDataSource>(self()));
    tableView_->setDelegate(std::static_pointer_cast<UITableViewDelegate>(self()));
    root->addSubview(tableView_);
}

void PlaceAutocompleteViewController::viewDidAppear(bool) {
    // Focus is taken once the screen is showing, and only if viewDidLoad() has made the bar.
    if (searchBar_) searchBar_->becomeFirstResponder();
}

void PlaceAutocompleteViewController::textDidChange(const std::shared_ptr<UISearchBar>&,
                                                    const std::string& searchText) {
    search(searchText);
}

void PlaceAutocompleteViewController::searchBarCancelButtonClicked(const std::shared_ptr<UISearchBar>& searchBar) {
    searchBar->resignFirstResponder();
    ++generation_;  // a late answer finds nobody waiting
    if (auto listener = delegate()) listener->wasCancelled(self());
}

void PlaceAutocompleteViewController::search(const std::string& text) {
    // Counting comes before the test for empty text, so clearing the bar also outdates a pending
    // request. Typing "a" and then "ab" gives 1 and 2; the answer to 1 then finds generation_ at 2
    // and is dropped.
    const auto generation = ++generation_;
    if (text.empty()) {
        // Nothing to look for: no places, and no answer awaited any more.
        predictions_.clear();
        if (tableView_) tableView_->reloadData();
        if (auto listener = delegate()) listener->didUpdateAutocompletePredictions(self());
        return;
    }
    // Told before the search starts, so the listener hears of the request ahead of its answer.
    if (auto listener = delegate()) listener->didRequestAutocompletePredictions(self());
    // A weak pointer, so that a pending search does not keep a closed screen alive.
    std::weak_ptr<PlaceAutocompleteViewController> weak = self();
    PlaceSearch::search(text, [weak, generation](std::vector<PlaceSearchResult> found, std::shared_ptr<NSError> error) {
        auto screen = weak.lock();
        // Gone, or a newer text was typed since.
        if (!screen || generation != screen->generation_) return;
        screen->answered(std::move(found), error);
    });
}

void PlaceAutocompleteViewController::answered(std::vector<PlaceSearchResult> found,
                                               const std::shared_ptr<NSError>& error) {
    // Places in the box around the device first, each group in the service's order.
    std::stable_partition(found.begin(), found.end(),
                          [this](const PlaceSearchResult& place) { return inside(bounds_, place.coordinate); });
    // The old rows go even when the search failed. The table is reloaded before the listener is
    // told, so a listener reading currentPredictions() sees what the table shows.
    predictions_ = std::move(found);
    if (tableView_) tableView_->reloadData();
    auto listener = delegate();
    if (listener) listener->didUpdateAutocompletePredictions(self());
    // A failure is reported in addition to the update, and after it.
    if (error && listener) listener->didFailAutocompleteWithError(self(), error);
}

long PlaceAutocompleteViewController::numberOfRowsInSection(const std::shared_ptr<UITableView>&, long) {
    return static_cast<long>(predictions_.size());
}

std::shared_ptr<UITableViewCell> PlaceAutocompleteViewController::cellForRowAtIndexPath(
    const std::shared_ptr<UITableView>& tableView, const NSIndexPath& indexPath) {
    // A reused cell still carries its former row's look, so texts, fonts and colours are all set
    // again each time.
    auto cell = tableView->dequeueReusableCellWithIdentifier(kCellIdentifier, indexPath);
    const auto& place = predictions_.at(static_cast<std::size_t>(indexPath.row));
    cell->textLabel()->setText(place.title);
    cell->textLabel()->setFont(TextMeasuring::systemFontOfSize(kNameSize));
    cell->textLabel()->setTextColor(UIColor::blackColor());
    if (auto detail = cell->detailTextLabel()) {
        detail->setText(place.subtitle);
        detail->setFont(TextMeasuring::systemFontOfSize(kAddressSize));
        detail->setTextColor(UIColor::colorWithWhite(0.56, 1));
    }
    return cell;
}

void PlaceAutocompleteViewController::didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                                              const NSIndexPath& indexPath) {
    tableView->deselectRowAtIndexPath(indexPath, true);
    // The row is checked against the current places before it is used as an index.
    if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= predictions_.size()) return;
    const auto& found = predictions_[static_cast<std::size_t>(indexPath.row)];
    // The listener gets an object of its own, which stays valid when a later search replaces
    // predictions_.
    auto place = std::make_shared<GMSPlace>();
    place->name = found.title;
    place->formattedAddress = found.formattedAddress();
    place->phoneNumber = found.phoneNumber;
    place->namedPlace = found.namedPlace;
    if (auto listener = delegate()) listener->didAutocompleteWithPlace(self(), place);
}
