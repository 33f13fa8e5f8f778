#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/data/NSPredicate.h"
#include "platform/data/NSSortDescriptor.h"

// What to fetch: a plain value, so an owner can keep one and change its
// predicate or sort from call to call. Without a sort, rows come in the order
// they were inserted; without a predicate, every row of the entity.
struct NSFetchRequest {
    std::string entityName{};
    std::shared_ptr<NSPredicate> predicate{};
    std::vector<NSSortDescriptor> sortDescriptors{};
    // At most this many rows (0 gives none); nothing means no limit.
    std::optional<std::size_t> fetchLimit{};
    // The attributes a fetch of values reads (NSManagedObjectContext::
    // executeValuesFetchRequest), in this order; a fetch of objects reads all.
    std::vector<std::string> propertiesToFetch{};
};
