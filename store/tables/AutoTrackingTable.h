#pragma once
#include <memory>
#include <string>
#include <vector>

#include "store/LinkRelations.h"
#include "store/TableSupport.h"

// One auto-tracking row per stored trip. Lookups by trip leave their predicate
// on the table's one request; getOn, setOn and getAll start from a fresh one.
class AutoTrackingTable : public SharedRequestTable {
public:
    AutoTrackingTable();

    std::shared_ptr<AutoTrackingData> insert(const std::shared_ptr<AutoTrackingData>& data);
    std::shared_ptr<AutoTrackingData> get(const std::string& tripId);
    // Deletes the row of the data's trip, so nothing outlives a removed trip;
    // true when there was one.
    bool remove(const std::shared_ptr<AutoTrackingData>& data);
    // False when the trip has no row.
    bool isOn(const std::string& tripId);
    std::shared_ptr<AutoTrackingData> getOn();
    // Switches on the data's trip and off every other; true when there were rows.
    bool setOn(const std::shared_ptr<AutoTrackingData>& data);
    std::vector<std::shared_ptr<AutoTrackingData>> getAll();
    // Writes the data into the first row of its trip; true when there was one.
    bool reset(const std::shared_ptr<AutoTrackingData>& data);
    // Switches off every row the current request finds; true when there were rows.
    bool resetAll();

private:
    ManagedObjects rowsOfTrip(const std::string& tripId);
    void startFresh();
};
