/*
 * Copies place data by value between the caller's object and the edited one, leaving the receiving
 * object's identifier as it was.
 */
#include "trips/places/PlaceCopies.h"

#include "store/PlaceData.h"

std::shared_ptr<PlaceData> PlaceCopies::workingCopy(const std::shared_ptr<PlaceData>& place) {
    return place ? std::make_shared<PlaceData>(*place) : std::make_shared<PlaceData>();
}

std::shared_ptr<PlaceData> PlaceCopies::commit(const std::shared_ptr<PlaceData>& caller,
                                               const std::shared_ptr<PlaceData>& edited) {
    if (!caller) return edited;
    if (!edited) return caller;
    // The assignment below overwrites the identifier too, so it is saved and put back.
    const std::string id = caller->p_id_;
    *caller = *edited;
    caller->p_id_ = id;
    return caller;
}

void PlaceCopies::takeFound(PlaceData& place, const PlaceData& found) {
    place.name_ = found.name_;
    place.address_ = found.address_;
    place.latitude_ = found.latitude_;
    place.longitude_ = found.longitude_;
    place.coordinate_ = found.coordinate_;
}
