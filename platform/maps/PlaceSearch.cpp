/*
 * Passes a typed query to the installed provider and brings its answer back as one completion on
 * the main run loop. Each search is posted there first, guarded by a timeout, and its results are
 * remembered before the caller hears of them. coordinateOfFoundPlace later looks an address text
 * up in that memory. The provider is guarded by a mutex, while the remembered places have no lock
 * and rely on the main thread.
 */
#include "platform/maps/PlaceSearch.h"

#include <deque>
#include <mutex>
#include <utility>

#include "platform/maps/MainThreadCompletion.h"
#include "platform/net/NSURLSession.h"

namespace {

// A device without a search service.
class NoPlaceSearchProvider : public PlaceSearchProvider {
public:
    // Finding nothing is an empty answer without an error, so callers do not report a failure.
    void searchPlaces(const std::string&, PlaceSearchAnswer answer) override { answer({}, nullptr); }
};

std::mutex providerMutex;
std::shared_ptr<PlaceSearchProvider>& installedProvider() {
    static std::shared_ptr<PlaceSearchProvider> provider = std::make_shared<NoPlaceSearchProvider>();
    return provider;
}

// Places found lately, by the texts a geocoder may be asked for; the oldest
// are forgotten first.
constexpr std::size_t kFoundPlacesKept = 512;
std::deque<std::pair<std::string, CLLocationCoordinate2D>>& foundPlaces() {
    static std::deque<std::pair<std::string, CLLocationCoordinate2D>> places;
    return places;
}

void remember(const std::vector<PlaceSearchResult>& results) {
    auto& places = foundPlaces();
    for (const auto& result : results) {
        if (!result.coordinate) continue;
        // Both spellings are kept because they differ when a part is empty: title "Cafe" without a
        // subtitle gives "Cafe, " here and "Cafe" below. Each located result thus takes two of the
        // 512 entries, which leaves room for the last 256.
        places.emplace_back(result.title + ", " + result.subtitle, *result.coordinate);
        places.emplace_back(result.formattedAddress(), *result.coordinate);
    }
    while (places.size() > kFoundPlacesKept) places.pop_front();
}

}  // namespace

std::string PlaceSearchResult::formattedAddress() const {
    if (title.empty()) return subtitle;
    if (subtitle.empty()) return title;
    return title + ", " + subtitle;
}

void PlaceSearch::search(const std::string& query, PlaceSearchAnswer completion,
                         std::optional<CLLocationCoordinate2D> near) {
    // Posted even when the caller is on the main thread, so the completion cannot run inside
    // search.
    dispatch_async_main([query, near, completion = std::move(completion)]() mutable {
        using Request = MainThreadCompletion<std::vector<PlaceSearchResult>, std::shared_ptr<NSError>>;
        auto request = std::make_shared<Request>(
            [completion = std::move(completion)](std::vector<PlaceSearchResult> results, std::shared_ptr<NSError> error) {
                // Results that come along with an error are dropped, neither remembered nor passed
                // on.
                if (error) results.clear();
                remember(results);
                if (completion) completion(std::move(results), std::move(error));
            });
        request->startTimeout(kRequestTimeout, {},
                              NSError::errorWithDomain(NSURLErrorDomain, NSURLErrorTimedOut,
                                                       "The place search did not answer in time."));
        // The provider is looked up when the block runs, so one installed after the call to search
        // may still answer it.
        provider()->searchPlacesNear(query, near, request->answerFromAnyThread());
    });
}

std::shared_ptr<PlaceSearchProvider> PlaceSearch::provider() {
    std::lock_guard lock(providerMutex);
    return installedProvider();
}

void PlaceSearch::setProvider(std::shared_ptr<PlaceSearchProvider> provider) {
    std::lock_guard lock(providerMutex);
    installedProvider() = provider ? std::move(provider) : std::make_shared<NoPlaceSearchProvider>();
}

void PlaceSearch::resetProvider() {
    setProvider(nullptr);
    forgetFoundPlaces();
}

std::optional<CLLocationCoordinate2D> PlaceSearch::coordinateOfFoundPlace(const std::string& text) {
    const auto& places = foundPlaces();
    // Searched from the newest, so of two places with the same text the one found last wins.
    for (auto it = places.rbegin(); it != places.rend(); ++it)
        if (it->first == text) return it->second;
    return std::nullopt;
}

void PlaceSearch::forgetFoundPlaces() { foundPlaces().clear(); }
