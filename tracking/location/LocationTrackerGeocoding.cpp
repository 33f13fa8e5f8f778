#include <cctype>
#include <charconv>
#include <cmath>

#include "platform/net/AppConfiguration.h"
#include "platform/net/CurlTransfer.h"
#include "platform/net/NSURL.h"
#include "tracking/location/LocationTracker.h"

namespace {
constexpr double kGeocodeTimeout = 30;
constexpr std::size_t kMaximumReplyBytes = 1 << 20;

// The number after the next `marker` from `at` on, read as a text scanner
// reads it: `at` moves past the marker and the number, or to the end when the
// marker is missing, so a later marker is looked for after this one. 0 when
// no finite number follows.
double numberAfter(const std::string& text, std::size_t& at, const std::string& marker) {
    const auto found = text.find(marker, at);
    if (found == std::string::npos) {
        at = text.size();
        return 0;
    }
    at = found + marker.size();
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data() + at, text.data() + text.size(), value);
    if (error != std::errc() || !std::isfinite(value)) return 0;
    at = static_cast<std::size_t>(end - text.data());
    return value;
}
}  // namespace

CLLocationCoordinate2D LocationTracker::geoCodeUsingAddress(const std::string& address) {
    // Every byte outside the unreserved set is encoded, so an address with "&"
    // or "=" stays one query value.
    std::string url = AppConfiguration::mapsWebServiceURL() +
                      "/maps/api/geocode/json?sensor=false&address=" + stringByAddingPercentEncoding(address);
    if (const auto key = AppConfiguration::mapsWebServiceKey(); !key.empty())
        url += "&key=" + stringByAddingPercentEncoding(key);
    const auto outcome = performCurlGet(url, kGeocodeTimeout, kMaximumReplyBytes);
    // An error page is no answer, whatever numbers it may hold.
    if (!outcome.reply || outcome.reply->statusCode < 200 || outcome.reply->statusCode >= 300) return {};
    std::size_t at = 0;
    CLLocationCoordinate2D where;
    where.latitude = numberAfter(outcome.reply->body, at, "\"lat\" :");
    where.longitude = numberAfter(outcome.reply->body, at, "\"lng\" :");
    return where;
}
