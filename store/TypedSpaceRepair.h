#pragma once
#include <memory>
#include <optional>
#include <string>

class NSManagedObjectContext;

// Earlier builds stored a space typed at the end of a text field as a
// no-break space (U+00A0), so merchant and vehicle names and details typed
// by hand hold one where the person typed a space. Such a name never matched
// the same name typed or found again, and the reports could only break it
// mid-word. The repair turns them back into plain spaces, in the typed
// columns only, and saves; a store without any is left untouched.
namespace TypedSpaceRepair {
// How many values were changed; the store's failure when saving failed.
struct Outcome {
    std::size_t changed = 0;
    std::optional<std::string> failure;
};
Outcome repair(const std::shared_ptr<NSManagedObjectContext>& context);
}  // namespace TypedSpaceRepair
