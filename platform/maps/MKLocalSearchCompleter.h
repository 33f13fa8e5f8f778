#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NSError.h"
#include "platform/location/CLLocation.h"

// One suggestion of the search completer.
struct MKLocalSearchCompletion {
    std::string title;
    std::string subtitle;
};

class MKLocalSearchCompleter;

class MKLocalSearchCompleterDelegate {
public:
    virtual ~MKLocalSearchCompleterDelegate() = default;
    virtual void completerDidUpdateResults(MKLocalSearchCompleter& completer) = 0;
    virtual void didFailWithError(MKLocalSearchCompleter& completer, const std::shared_ptr<NSError>& error) = 0;
};

// Suggestions for a partly typed place, from the device's place search
// (PlaceSearch). Each new query fragment starts a search; only the answer to
// the latest fragment reaches the delegate (one update or one failure, on the
// main run loop), so a slow answer to an older fragment never replaces newer
// suggestions. Main thread only.
class MKLocalSearchCompleter : public std::enable_shared_from_this<MKLocalSearchCompleter> {
public:
    void setDelegate(std::weak_ptr<MKLocalSearchCompleterDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<MKLocalSearchCompleterDelegate> delegate() const { return delegate_.lock(); }

    // The middle of the region the suggestions are for: those nearer it come
    // first. Taken by the next query fragment.
    const std::optional<CLLocationCoordinate2D>& regionCenter() const { return regionCenter_; }
    void setRegionCenter(std::optional<CLLocationCoordinate2D> center) { regionCenter_ = center; }

    const std::string& queryFragment() const { return queryFragment_; }
    // An empty fragment clears the suggestions without searching.
    void setQueryFragment(const std::string& fragment);
    const std::vector<MKLocalSearchCompletion>& results() const { return results_; }
    // Whether an answer to the latest fragment is awaited.
    bool isSearching() const { return searching_; }
    // Drops the awaited answer; the suggestions stay.
    void cancel();

private:
    std::weak_ptr<MKLocalSearchCompleterDelegate> delegate_;
    std::string queryFragment_;
    std::optional<CLLocationCoordinate2D> regionCenter_;
    std::vector<MKLocalSearchCompletion> results_;
    unsigned long generation_ = 0;
    bool searching_ = false;
};
