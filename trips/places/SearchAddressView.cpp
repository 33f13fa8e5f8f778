/*
 * Runs a popup that turns typed text into suggestions and a tapped suggestion into a located
 * place. Text goes from the search field to the completer, whose answer is merged into
 * completerResults_, the list the table's rows are read from. A tapped row is geocoded, and a
 * location found goes to the delegate before the popup closes. Once closing_ is set, late geocoder
 * answers and further closes do nothing. The completer and the loaded views exist only after
 * setup(), which create() runs before handing the view out.
 */
#include "trips/places/SearchAddressView.h"

#include <algorithm>

#include "platform/foundation/StringFormat.h"
#include "platform/foundation/SystemLog.h"
#include "platform/graphics/UIFont.h"
#include "platform/maps/CLGeocoder.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UISearchBar.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITableViewCell.h"
#include "platform/ui/UTF16Text.h"
#include "store/AppConstants.h"
#include "store/PlaceData.h"
#include "trips/maps/PlaceContainerView.h"
#include "trips/places/PlaceNibs.h"
#include "trips/places/StoredPlacesSearch.h"

namespace {
const char* const kCellIdentifier = "kCellIdentifier";
constexpr double kSpringSeconds = 0.5;
constexpr CGFloat kRowHeight = 60;
}  // namespace

std::shared_ptr<SearchAddressView> SearchAddressView::create(CGRect frame) {
    // Made in two steps because setup() calls shared_from_this(), which works only once a
    // shared_ptr owns the view, so not in the constructor.
    auto view = std::make_shared<SearchAddressView>(Token{}, frame);
    view->setup();
    return view;
}

SearchAddressView::SearchAddressView(Token, CGRect frame) : UIView(frame) {}

void SearchAddressView::setup() {
    registerPlaceNibs();
    // The last object of the nib is the popup's root. Both animations scale and fade this root,
    // not the view itself.
    bgView_ = NibRegistry::loadNibNamed("SearchAddressView", this).back();
    bgView_->setFrame(frame());
    addSubview(bgView_);
    auto self = std::static_pointer_cast<SearchAddressView>(shared_from_this());
    if (auto bar = searchBar()) {
        bar->setShowsCancelButton(false);
        bar->setDelegate(std::static_pointer_cast<UISearchBarDelegate>(self));
    }
    localSearchCompleter_ = std::make_shared<MKLocalSearchCompleter>();
    localSearchCompleter_->setDelegate(std::static_pointer_cast<MKLocalSearchCompleterDelegate>(self));
    if (auto table = tableView()) {
        table->setBackgroundColor(UIColor::clearColor());
        setCardShadow(*table);
        // An empty footer keeps the table from drawing separator lines for rows that do not exist
        // below the last suggestion.
        table->setTableFooterView(std::make_shared<UIView>());
        // A name over its place, each suggestion apart from the next by a line.
        table->setSeparatorStyle(UITableViewCellSeparatorStyleSingleLine);
        table->setSeparatorColor(AppConstants::app_seperator_color());
        table->setRowHeight(kRowHeight);
        // The subtitle style gives the cell the second label, which cellForRowAtIndexPath fills
        // with the suggestion's subtitle.
        table->registerClass(
            [](const std::string& id) { return std::make_shared<UITableViewCell>(UITableViewCellStyleSubtitle, id); },
            kCellIdentifier);
        table->setDataSource(std::static_pointer_cast<UITableViewDataSource>(self));
        table->setDelegate(std::static_pointer_cast<UITableViewDelegate>(self));
    }
    openInAnimation();
}

void SearchAddressView::beginTyping(const std::string& typed) {
    auto bar = searchBar();
    if (!bar) return;
    if (!typed.empty()) {
        bar->setText(typed);
        // Called directly so that preset text meets the same length check as typed text: "A" only
        // fills the field, "Ab" also starts a search.
        textDidChange(bar, typed);
    }
    bar->becomeFirstResponder();
}

void SearchAddressView::doneButtonTapped() {
    if (auto bar = searchBar()) bar->resignFirstResponder();
    closeInAnimation();
}

void SearchAddressView::searchBarTextDidBeginEditing(const std::shared_ptr<UISearchBar>& searchBar) {
    searchBar->setShowsCancelButton(true, true);
}

void SearchAddressView::searchBarTextDidEndEditing(const std::shared_ptr<UISearchBar>& searchBar) {
    searchBar->setShowsCancelButton(false, true);
}

// Suggestions are asked for as the text changes, so the search button has only the keyboard to put
// away.
void SearchAddressView::searchBarSearchButtonClicked(const std::shared_ptr<UISearchBar>& searchBar) {
    searchBar->resignFirstResponder();
}

// Ends the editing only. Closing the popup is left to doneButtonTapped.
void SearchAddressView::searchBarCancelButtonClicked(const std::shared_ptr<UISearchBar>& searchBar) {
    searchBar->resignFirstResponder();
}

bool SearchAddressView::shouldChangeTextInRange(const std::shared_ptr<UISearchBar>&, NSRange, const std::string&) {
    return true;
}

void SearchAddressView::textDidChange(const std::shared_ptr<UISearchBar>&, const std::string& searchText) {
    // One character is too little to search for; the last suggestions stay.
    if (UTF16Text::length(searchText) >= kMinimumQueryLength) search(searchText);
}

void SearchAddressView::search(const std::string& text) {
    // A search made while the towns are being read finds none of them: it
    // runs again once they are in.
    if (!awaitingTowns_) {
        std::weak_ptr<SearchAddressView> weak = std::static_pointer_cast<SearchAddressView>(shared_from_this());
        // The flag keeps what placeNamesLoading returns, so at most one callback is waiting at a
        // time: five searches made during the load lead to one rerun, not five. The callback holds
        // the view weakly, as the popup may be gone by then.
        awaitingTowns_ = placeNamesLoading([weak] {
            if (auto self = weak.lock()) self->townsRead();
        });
    }
    localSearchCompleter_->setQueryFragment(text);
}

void SearchAddressView::townsRead() {
    // Cleared before searching, so that the rerun can register again if towns are still being
    // read. The text comes from the completer, so the rerun uses the latest query and not the one
    // that registered the callback.
    awaitingTowns_ = false;
    const std::string text = localSearchCompleter_->queryFragment();
    if (!closing_ && !text.empty()) search(text);
}

void SearchAddressView::setRegionCenter(std::optional<CLLocationCoordinate2D> center) {
    localSearchCompleter_->setRegionCenter(center);
}

void SearchAddressView::showResults(const std::string& fragment, const std::vector<MKLocalSearchCompletion>& found) {
    // Title and subtitle must both match, so two towns of the same name in different regions stay
    // separate rows.
    auto same = [](const MKLocalSearchCompletion& a, const MKLocalSearchCompletion& b) {
        return a.title == b.title && a.subtitle == b.subtitle;
    };
    auto among = [&same](const std::vector<MKLocalSearchCompletion>& list, const MKLocalSearchCompletion& one) {
        return std::any_of(list.begin(), list.end(), [&](const auto& other) { return same(other, one); });
    };
    // A new text, or an empty list, takes the answer in the completer's own order, since there are
    // no rows to hold in place.
    if (fragment != shownFragment_ || completerResults_.empty()) {
        completerResults_ = found;
    } else {
        // The same text asked again (its towns came in, a place was stored):
        // the rows shown stay where they are, the new ones come after them.
        std::vector<MKLocalSearchCompletion> rows;
        // With A, B, C shown and D, C, A found, this loop keeps A and C and drops B, which is no
        // longer found; the next one appends D, giving A, C, D.
        for (const auto& shown : completerResults_)
            if (among(found, shown)) rows.push_back(shown);
        // Checked against the rows built so far, so a suggestion that the answer holds twice is
        // added once.
        for (const auto& one : found)
            if (!among(rows, one)) rows.push_back(one);
        completerResults_ = std::move(rows);
    }
    shownFragment_ = fragment;
}

void SearchAddressView::completerDidUpdateResults(MKLocalSearchCompleter& completer) {
    // The list must be updated before reloadData below, because the table reads its row count and
    // cells from it.
    showResults(completer.queryFragment(), completer.results());
    const bool loading = placeNamesLoading();
    if (auto table = tableView()) {
        table->setTableFooterView(loading ? loadingFooter_ : std::make_shared<UIView>());
        table->reloadData();
    }
    // An empty list counts as nothing found only when the towns are in; until then the footer
    // speaks for it.
    if (auto label = noPlacesLabel()) label->setHidden(loading || !completerResults_.empty());
}

// A failure is only logged; the rows of the last answer stay on screen and can still be chosen.
void SearchAddressView::didFailWithError(MKLocalSearchCompleter&, const std::shared_ptr<NSError>& error) {
    SystemLog::write(stringWithFormat("MKLocalSearchCompleter encountered an error %@",
                                      error ? error->localizedDescription() : std::string()));
}

long SearchAddressView::numberOfRowsInSection(const std::shared_ptr<UITableView>&, long) {
    return static_cast<long>(completerResults_.size());
}

std::shared_ptr<UITableViewCell> SearchAddressView::cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                                                          const NSIndexPath& indexPath) {
    auto cell = tableView->dequeueReusableCellWithIdentifier(kCellIdentifier, indexPath);
    // at() throws for a row outside the list, so whatever changes completerResults_ must reload
    // the table afterwards.
    const auto& suggestion = completerResults_.at(static_cast<std::size_t>(indexPath.row));
    cell->textLabel()->setText(suggestion.title);
    cell->textLabel()->setFont(UIFont::fontWithName("Avenir-Medium", 17));
    if (auto detail = cell->detailTextLabel()) {
        detail->setText(suggestion.subtitle);
        detail->setFont(UIFont::fontWithName("Avenir-Medium", 14));
        detail->setTextColor(AppConstants::app_title_gray_color());
    }
    return cell;
}

void SearchAddressView::didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                                const NSIndexPath& indexPath) {
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= completerResults_.size()) return;
    // Copied, not referenced: a new answer may replace the list before the geocoder replies.
    const auto suggestion = completerResults_[static_cast<std::size_t>(indexPath.row)];
    // The title "Springfield" and subtitle "Illinois" give "Springfield, Illinois", which is both
    // the text geocoded and the address stored with the place.
    const std::string text = suggestion.title + ", " + suggestion.subtitle;
    std::weak_ptr<SearchAddressView> weak = std::static_pointer_cast<SearchAddressView>(shared_from_this());
    CLGeocoder().geocodeAddressString(text, [weak, suggestion, text](std::vector<std::shared_ptr<CLPlacemark>> placemarks,
                                                                     std::shared_ptr<NSError>) {
        // Two quick taps start two geocodings. The first one located reports its place and sets
        // closing_, so the second stops here.
        auto self = weak.lock();
        // Not located: the popup stays open with its suggestions.
        if (!self || self->closing_ || placemarks.empty() || !placemarks.front() || !placemarks.front()->location)
            return;
        const CLLocationCoordinate2D coordinate = placemarks.front()->location->coordinate();
        SystemLog::write(stringWithFormat("LatLong %f, %f", coordinate.latitude, coordinate.longitude));
        auto place = std::make_shared<PlaceData>();
        place->name_ = suggestion.title;
        place->address_ = text;
        place->latitude_ = Decimal::fromDouble(coordinate.latitude);
        place->longitude_ = Decimal::fromDouble(coordinate.longitude);
        place->coordinate_ = coordinate;
        // Without a delegate the place is dropped, but the popup still closes.
        if (auto delegate = self->delegate()) delegate->didSearchAddressTapped(place);
        self->closeInAnimation();
    });
}

// Moving the list takes the keys from the field, which makes room for the suggestions the keyboard
// may cover.
void SearchAddressView::scrollViewDidScroll(const std::shared_ptr<UIScrollView>&) {
    if (auto bar = searchBar()) bar->resignFirstResponder();
}

void SearchAddressView::openInAnimation() {
    auto root = bgView_;
    // The small, transparent start is set outside the animation block, so it applies at once; the
    // block then grows the root from 0.4 to full size.
    root->setTransform(CGAffineTransformScale(root->transform(), 0.4, 0.4));
    root->setAlpha(0);
    UIView::animateWithDuration(kSpringSeconds, 0, 0.8, 0.5, UIViewAnimationOptionCurveLinear,
                                [root] {
                                    root->setTransform(CGAffineTransformIdentity);
                                    root->setAlpha(1);
                                },
                                nullptr);
}

void SearchAddressView::closeInAnimation() {
    // A second tap, or a late geocoder answer, does not close (or report) twice.
    if (closing_) return;
    // Never reset: a closed popup is not opened again, and the next search needs a new view.
    closing_ = true;
    localSearchCompleter_->cancel();
    // The view stays in its window for the half second of the animation and must not take taps
    // meanwhile.
    setUserInteractionEnabled(false);
    auto root = bgView_;
    std::weak_ptr<UIView> weak = weak_from_this();
    UIView::animateWithDuration(
        kSpringSeconds, 0, 0.8, 0.5, UIViewAnimationOptionCurveLinear,
        [root] {
            root->setTransform(CGAffineTransformScale(root->transform(), 0.4, 0.4));
            root->setAlpha(0);
            root->setBackgroundColor(UIColor::clearColor());
        },
        [weak](bool) {
            // Removed only when the animation ends, or the shrinking would not be seen. The weak
            // pointer covers a view already released by then.
            if (auto self = weak.lock()) self->removeFromSuperview();
        });
}
