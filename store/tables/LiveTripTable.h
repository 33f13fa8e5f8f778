#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/data/NSManagedObject.h"
#include "store/MainViewData.h"

// The two live-trip rows of each trip ("first" and "second"), found by trip
// identifier and type. Keeps no state: every call builds its own request.
class LiveTripTable {
public:
    std::shared_ptr<MainViewData> insert(const std::shared_ptr<MainViewData>& summary);
    // Moves the "second" row's values into the "first" row, then writes the
    // summary into the "second" row; a missing row is skipped.
    void updateMeters(const std::shared_ptr<MainViewData>& summary);
    // The same move on rows the caller holds (see LiveStepRows).
    static void moveOn(NSManagedObject* first, NSManagedObject* second, const MainViewData& summary);
    std::shared_ptr<NSManagedObject> getRecords(const std::string& tripId, const std::string& type);
    std::shared_ptr<MainViewData> get(const std::string& tripId, const std::string& type);
    // Writes the summary into the trip's newest row; a fresh copy, or nothing.
    std::shared_ptr<MainViewData> update(const std::shared_ptr<MainViewData>& summary);
    // Deletes the rows of the summary's trip and type; true when there was one.
    bool remove(const std::shared_ptr<MainViewData>& summary);
    std::vector<std::shared_ptr<MainViewData>> getAll();
};
