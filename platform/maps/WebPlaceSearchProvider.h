#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/maps/PlaceSearchProvider.h"

class NSURLSession;

// Place search over a web geocoding service that answers in the Nominatim
// JSON form: GET <base>/search?q=<text>&format=jsonv2&limit=10&extratags=1,
// replied with an array of places, each with "lat" and "lon" (numbers or
// numeric texts), "name", "display_name", "category" and optionally
// "extratags" with a "phone" or "contact:phone". A place with a name whose
// category is not that of a town, region, street or land is a named place. Places without a valid position are left out.
// A failed request, an HTTP error status or a reply that is not such an array
// is answered with an error, once; the answer comes on the session's worker thread.
class WebPlaceSearchProvider : public PlaceSearchProvider {
public:
    // `baseURL`: scheme, host and optional port (and path), without the trailing "/".
    explicit WebPlaceSearchProvider(std::string baseURL, std::shared_ptr<NSURLSession> session = nullptr);

    void searchPlaces(const std::string& query, PlaceSearchAnswer answer) override;

    std::string searchURL(const std::string& query) const;
    // The places of one reply body; throws std::invalid_argument for a body
    // that is not the service's form.
    static std::vector<PlaceSearchResult> parseReply(const std::string& body);

private:
    std::string baseURL_;
    std::shared_ptr<NSURLSession> session_;
};
