/*
 * Goes through the listed text columns row by row, replaces no-break spaces in memory, and saves
 * once at the end. The count and the save's failure come back together, so a caller has to look at
 * the failure before taking the count as stored.
 */
#include "store/TypedSpaceRepair.h"

#include <vector>

#include "platform/data/NSFetchRequest.h"
#include "platform/data/NSManagedObject.h"
#include "platform/data/NSManagedObjectContext.h"

namespace {
constexpr const char* kNoBreakSpace = "\u00A0";

struct TypedColumns {
    const char* entity;
    std::vector<const char*> columns;
};

// The columns filled from the fields that took a typed space that way.
const std::vector<TypedColumns>& typedColumns() {
    static const std::vector<TypedColumns> all = {
        {"MerchantDataRecord",
         {"name", "address1", "address2", "city", "state", "zip", "email", "mobile", "phone"}},
        {"VehicleDataRecord", {"name", "make", "model", "year"}},
    };
    return all;
}

bool plainSpaces(std::string& text) {
    bool changed = false;
    for (std::size_t at = text.find(kNoBreakSpace); at != std::string::npos; at = text.find(kNoBreakSpace, at + 1)) {
        // The no-break space is two bytes in UTF-8 and the plain space one, so the text shrinks by
        // a byte and the search resumes at the next. With two in a row at 4 and 6, the second
        // moves to 5 and is found there.
        text.replace(at, 2, " ");
        changed = true;
    }
    return changed;
}
}  // namespace

TypedSpaceRepair::Outcome TypedSpaceRepair::repair(const std::shared_ptr<NSManagedObjectContext>& context) {
    Outcome outcome;
    if (!context) return outcome;
    for (const auto& table : typedColumns()) {
        NSFetchRequest request;
        request.entityName = table.entity;
        auto rows = context->executeFetchRequest(request);
        // A table that cannot be fetched is skipped, and the other one is still repaired.
        if (!rows) continue;
        for (const auto& row : *rows) {
            for (const char* column : table.columns) {
                auto text = row->stringValue(column);
                // plainSpaces edits the local copy and tells whether it did, so unchanged values
                // are not written back.
                if (!text || !plainSpaces(*text)) continue;
                row->setValue(column, *text);
                // Counts values, not rows: a merchant changed in name and city adds 2.
                ++outcome.changed;
            }
        }
    }
    if (outcome.changed > 0) outcome.failure = context->save();
    return outcome;
}
