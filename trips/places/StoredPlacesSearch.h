#pragma once
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/maps/PlaceSearchProvider.h"

// The place search of a device without a search service: the places the
// user already has (favourite addresses first, then the origins and
// destinations of trips, newest first), matched by name and address. Every
// word of the query must appear in one of them, in any letter case. Each
// place is offered once: the first part of its address as title, the rest as
// subtitle. After them come the towns of the place-name data whose name
// begins with the query, the nearest first, each as its name with its region
// as subtitle ("Pula", "Istria"); while the place-name data is still being
// read (PlaceNamesLoader) there are no towns yet. Nearest to the best position
// known: the device's, else the middle of the region the search is about.
// Reads the store, so it answers on the main run loop.
class StoredPlacesSearch : public PlaceSearchProvider {
public:
    static constexpr std::size_t kMaximumResults = 20;

    // Towns from the place-name data in `placeNamesFolder`; none when empty.
    explicit StoredPlacesSearch(std::string placeNamesFolder = {});

    void searchPlaces(const std::string& query, PlaceSearchAnswer answer) override;
    void searchPlacesNear(const std::string& query, std::optional<CLLocationCoordinate2D> near,
                          PlaceSearchAnswer answer) override;
    // Whether the towns are still being read; if so `whenRead` is called on
    // the main run loop once they are in.
    bool townsLoading(std::function<void()> whenRead = {}) const;

private:
    void addTowns(const std::string& query, std::optional<CLLocationCoordinate2D> near,
                  std::vector<PlaceSearchResult>& results, std::set<std::string>& offered) const;

    std::string placeNamesFolder_;
};

// The places the user already has that match `query`, at most `limit`, in
// the order and form StoredPlacesSearch offers them (its first results).
// Reads the store: main run loop.
std::vector<PlaceSearchResult> storedPlacesMatching(const std::string& query, std::size_t limit);

// Installs the application's place search: the web service when one is
// configured (AppConfiguration::placeSearchURL), else the stored places; and
// the offline geocoder's known places, the stored places as that search
// offers them, so a stored place's address typed back finds it.
void installPlaceSearch();

// Whether the installed place search is still reading its towns, as
// StoredPlacesSearch::townsLoading says; false for any other search.
bool placeNamesLoading(std::function<void()> whenRead = {});
