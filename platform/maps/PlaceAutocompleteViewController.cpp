#include "platform/maps/PlaceAutocompleteViewController.h"

#include <algorithm>
#include <cctype>

namespace {
const char* const kPlacesErrorDomain = "PlaceSearchErrorDomain";

std::shared_ptr<NSError> searchUnavailable() {
    return NSError::errorWithDomain(kPlacesErrorDomain, -1, "The place search is not available.");
}

std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}
}  // namespace

std::shared_ptr<AutocompletePlaceSource>& PlaceAutocompleteViewController::provider() {
    static std::shared_ptr<AutocompletePlaceSource> current;
    return current;
}

void PlaceAutocompleteViewController::setProvider(std::shared_ptr<AutocompletePlaceSource> provider) {
    PlaceAutocompleteViewController::provider() = std::move(provider);
}

void PlaceAutocompleteViewController::resetProvider() { provider().reset(); }

std::shared_ptr<PlaceAutocompleteViewController> PlaceAutocompleteViewController::self() {
    return std::static_pointer_cast<PlaceAutocompleteViewController>(shared_from_this());
}

void PlaceAutocompleteViewController::typeQuery(const std::string& text) {
    auto listener = delegate();
    if (listener) listener->didRequestAutocompletePredictions(self());
    std::shared_ptr<NSError> error;
    predictions_ = provider() ? provider()->predictions(text, bounds_, error) : std::vector<PlacePrediction>{};
    if (!provider()) error = searchUnavailable();
    if (listener) listener->didUpdateAutocompletePredictions(self());
    if (error && listener) listener->didFailAutocompleteWithError(self(), error);
}

bool PlaceAutocompleteViewController::selectPrediction(std::size_t index) {
    if (index >= predictions_.size()) return false;
    std::shared_ptr<NSError> error;
    auto place = provider() ? provider()->details(predictions_[index].placeId, error) : nullptr;
    if (!place && !error) error = searchUnavailable();
    auto listener = delegate();
    if (!listener) return true;
    if (place)
        listener->didAutocompleteWithPlace(self(), place);
    else
        listener->didFailAutocompleteWithError(self(), error);
    return true;
}

void PlaceAutocompleteViewController::tapCancel() {
    if (auto listener = delegate()) listener->wasCancelled(self());
}

std::vector<PlacePrediction> FixedAutocompletePlaceSource::predictions(const std::string& text,
                                                                   const GMSCoordinateBounds& bounds,
                                                                   std::shared_ptr<NSError>& error) {
    lastBounds_ = bounds;
    if (failing_) {
        error = searchUnavailable();
        return {};
    }
    std::vector<PlacePrediction> found;
    for (std::size_t i = 0; i < places_.size(); ++i)
        if (lowered(places_[i].name).find(lowered(text)) != std::string::npos)
            found.push_back({std::to_string(i), places_[i].name});
    return found;
}

std::shared_ptr<GMSPlace> FixedAutocompletePlaceSource::details(const std::string& placeId,
                                                            std::shared_ptr<NSError>& error) {
    std::size_t index = 0;
    try {
        index = std::stoul(placeId);
    } catch (const std::exception&) {
        index = places_.size();
    }
    if (failing_ || index >= places_.size()) {
        error = searchUnavailable();
        return nullptr;
    }
    return std::make_shared<GMSPlace>(places_[index]);
}
