#pragma once
#include <memory>
#include <string>

#include "store/tables/MerchantDataTable.h"

// The rules of the merchants the screens keep.
namespace MerchantCatalogue {

// Every stored merchant by name, compared code unit by code unit (every
// capital before every small letter).
MerchantList sortedByName();
// A place found by the search, put into the merchant being edited: its
// fields, but the edited merchant's identifier, so saving updates that one.
// A place that is only a town, street or address (`namedPlace` false) says
// where the merchant is, not who: it names the merchant only when no name
// was given yet.
std::shared_ptr<MerchantData> withPlace(const MerchantData& edited, const MerchantData& place, bool namedPlace);

enum class SaveOutcome { Inserted, Updated, EmptyName, InvalidEmail, DuplicateName, NotStored };
// Refuses an empty name and an e-mail address that is not one (an empty one
// is fine); an edit updates the row with the merchant's identifier; an
// addition is refused when a merchant has exactly its name, else inserted.
SaveOutcome save(const std::shared_ptr<MerchantData>& merchant, bool isEdit);

}  // namespace MerchantCatalogue
