/*
 * Turns typed fragments into place suggestions, with a generation number telling the latest search
 * from older ones. Every new fragment or cancel raises it, and each answer is checked against it.
 */
#include "platform/maps/MKLocalSearchCompleter.h"

#include "platform/maps/PlaceSearch.h"

void MKLocalSearchCompleter::setQueryFragment(const std::string& fragment) {
    queryFragment_ = fragment;
    const auto generation = ++generation_;
    if (fragment.empty()) {
        searching_ = false;
        results_.clear();
        return;
    }
    searching_ = true;
    // Held weakly so that a pending search does not keep the completer alive.
    std::weak_ptr<MKLocalSearchCompleter> weak = weak_from_this();
    PlaceSearch::search(fragment, [weak, generation](std::vector<PlaceSearchResult> found,
                                                     std::shared_ptr<NSError> error) {
        auto self = weak.lock();
        if (!self || generation != self->generation_) return;  // gone, or superseded by a newer fragment
        self->searching_ = false;
        auto delegate = self->delegate();
        if (error) {
            // After a failure the earlier suggestions stay in results().
            if (delegate) delegate->didFailWithError(*self, error);
            return;
        }
        self->results_.clear();
        for (auto& place : found) self->results_.push_back({std::move(place.title), std::move(place.subtitle)});
        if (delegate) delegate->completerDidUpdateResults(*self);
    }, regionCenter_);
}

void MKLocalSearchCompleter::cancel() {
    // Without this step the awaited answer would still pass the generation check and reach the
    // delegate.
    ++generation_;
    searching_ = false;
}
