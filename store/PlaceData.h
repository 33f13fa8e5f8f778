#pragma once
#include <memory>
#include <string>

#include "platform/foundation/Decimal.h"
#include "platform/location/CLLocation.h"

// A trip's origin or destination.
struct PlaceData {
    bool isFromMap_ = false;  // declared by the model; nothing sets or reads it
    std::string p_id_;
    std::string name_;
    std::string address_;
    OptDecimal latitude_;
    OptDecimal longitude_;
    CLLocationCoordinate2D coordinate_;

    // A place at (0, 0), or with either unset, counts as having no position.
    bool isNull() const {
        return !latitude_ || !longitude_ || (*latitude_ == Decimal(0) && *longitude_ == Decimal(0));
    }
};

// The result of an address search.
struct ZVPlaceDataWithStatus {
    std::shared_ptr<PlaceData> pData_;
    unsigned address_code_ = 0;
    std::string place_type_;  // the place type the search was opened with ("Origin", ...)
};

// A favourite address; the address text is its lookup key.
struct FavoriteAddressData {
    std::string fa_id_;
    std::string name_;
    std::string address_;
    OptDecimal latitude_;
    OptDecimal longitude_;
};
