#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/NSError.h"
#include "platform/maps/GMSCoordinateBounds.h"
#include "platform/ui/UIViewController.h"

// A place as the place search answers it; any field may be empty.
struct GMSPlace {
    std::string name;
    std::string formattedAddress;
    std::string phoneNumber;
};

// One suggestion for a typed text.
struct PlacePrediction {
    std::string placeId;
    std::string text;
};

// Where the suggestions and the place details come from (a web service in the
// application, a table in tests).
class AutocompletePlaceSource {
public:
    virtual ~AutocompletePlaceSource() = default;
    // Suggestions for the text, biased to the box; an error instead when the
    // search cannot run.
    virtual std::vector<PlacePrediction> predictions(const std::string& text, const GMSCoordinateBounds& bounds,
                                                     std::shared_ptr<NSError>& error) = 0;
    // The place of a suggestion, or nothing with an error.
    virtual std::shared_ptr<GMSPlace> details(const std::string& placeId, std::shared_ptr<NSError>& error) = 0;
};

class PlaceAutocompleteViewController;

class PlaceAutocompleteDelegate {
public:
    virtual ~PlaceAutocompleteDelegate() = default;
    virtual void didAutocompleteWithPlace(const std::shared_ptr<PlaceAutocompleteViewController>& viewController,
                                          const std::shared_ptr<GMSPlace>& place) = 0;
    virtual void didFailAutocompleteWithError(const std::shared_ptr<PlaceAutocompleteViewController>& viewController,
                                              const std::shared_ptr<NSError>& error) = 0;
    virtual void wasCancelled(const std::shared_ptr<PlaceAutocompleteViewController>& viewController) = 0;
    virtual void didRequestAutocompletePredictions(
        const std::shared_ptr<PlaceAutocompleteViewController>& viewController) = 0;
    virtual void didUpdateAutocompletePredictions(
        const std::shared_ptr<PlaceAutocompleteViewController>& viewController) = 0;
};

// The modal place-search screen: the user types, sees suggestions and picks
// one (or cancels). Headless; the members under "the user" play the user.
class PlaceAutocompleteViewController : public UIViewController {
public:
    // The provider every search screen asks; nothing set means every search fails.
    static void setProvider(std::shared_ptr<AutocompletePlaceSource> provider);
    static void resetProvider();

    std::shared_ptr<PlaceAutocompleteDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<PlaceAutocompleteDelegate> delegate) { delegate_ = std::move(delegate); }
    const GMSCoordinateBounds& autocompleteBounds() const { return bounds_; }
    void setAutocompleteBounds(GMSCoordinateBounds bounds) { bounds_ = bounds; }
    const std::vector<PlacePrediction>& currentPredictions() const { return predictions_; }

    // --- the user ---
    // Types a query: the delegate hears the request and the update, or the failure.
    void typeQuery(const std::string& text);
    // Picks the suggestion at the index: the delegate hears the place or the failure.
    bool selectPrediction(std::size_t index);
    void tapCancel();

private:
    std::shared_ptr<PlaceAutocompleteViewController> self();
    static std::shared_ptr<AutocompletePlaceSource>& provider();

    std::weak_ptr<PlaceAutocompleteDelegate> delegate_;
    GMSCoordinateBounds bounds_;
    std::vector<PlacePrediction> predictions_;
};

// A provider answering from a fixed list of places (tests and the demo); a
// query matches every place whose name contains it, case-insensitively.
class FixedAutocompletePlaceSource : public AutocompletePlaceSource {
public:
    explicit FixedAutocompletePlaceSource(std::vector<GMSPlace> places) : places_(std::move(places)) {}
    void setFailing(bool failing) { failing_ = failing; }
    const GMSCoordinateBounds& lastBounds() const { return lastBounds_; }

    std::vector<PlacePrediction> predictions(const std::string& text, const GMSCoordinateBounds& bounds,
                                             std::shared_ptr<NSError>& error) override;
    std::shared_ptr<GMSPlace> details(const std::string& placeId, std::shared_ptr<NSError>& error) override;

private:
    std::vector<GMSPlace> places_;
    bool failing_ = false;
    GMSCoordinateBounds lastBounds_;
};
