#pragma once
#include <memory>

// The one shared model object of the location trackers; it holds nothing yet.
class LocationShareModel {
public:
    static std::shared_ptr<LocationShareModel> sharedModel() {
        static const auto model = std::make_shared<LocationShareModel>();
        return model;
    }
};
