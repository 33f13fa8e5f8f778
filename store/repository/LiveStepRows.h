#pragma once
#include <memory>
#include <string>

#include "platform/data/NSManagedObject.h"

// The rows a recorded trip's live step writes every ten seconds for hours: the
// trip's row, its destination place and its two live-trip rows, looked up once
// and kept rather than fetched at every step. The store hands out one object
// per row while it is held, so a kept row is the stored row and is written
// through like any other. A kept row that was deleted (or whose store was
// closed), or no longer answers to its key, is looked up again.
class LiveStepRows {
public:
    // Each is nothing when no row answers to the key.
    std::shared_ptr<NSManagedObject> trip(const std::string& tripId);
    std::shared_ptr<NSManagedObject> place(const std::string& placeId);
    // The live-trip row of the trip of that type ("first" or "second").
    std::shared_ptr<NSManagedObject> live(const std::string& tripId, const std::string& type);

private:
    std::shared_ptr<NSManagedObject> trip_, place_, first_, second_;
};
