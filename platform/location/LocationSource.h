#pragma once
#include <cstddef>
#include <vector>

#include "platform/location/CLLocation.h"

// Where the simulated device's fixes come from: a list of fixes in time order.
// The location service delivers each at its timestamp; fixes that share a
// timestamp arrive together as one batch.
class LocationSource {
public:
    virtual ~LocationSource() = default;

    const std::vector<CLLocation>& fixes() const { return fixes_; }
    bool empty() const { return fixes_.empty(); }
    // The first and last timestamps; nothing for an empty source.
    OptDate startDate() const;
    OptDate endDate() const;

protected:
    // Sorts by timestamp, keeping the given order among equal timestamps.
    explicit LocationSource(std::vector<CLLocation> fixes);

private:
    std::vector<CLLocation> fixes_;
};
