#pragma once
#include <set>
#include <string>

#include "store/CatalogRecords.h"

// The lifetime of receipt photos while expenses are edited. A photo is written
// when it is picked, before anything is stored, so the editors delete the
// photos that end up named by no expense. A photo that a stored expense names
// is never deleted here: it goes when the change that drops it is stored (the
// trip repository and the stored expense edit delete it then).
namespace ReceiptPhotos {

// Deletes the receipt photo unless a stored expense names it. True when a file was deleted.
bool removeUnlessStored(const std::string& fileName);

// The receipt photos the expenses and the pending changes name.
std::set<std::string> namedBy(const ExpenseList& expenses, const ConsolidatedExpenseList* pending);

// A trip's expense edits given up: deletes every photo the expenses and the
// pending changes name that is neither among `kept` (the photos the trip named
// before the edit) nor named by a stored expense.
void dropUnsaved(const ExpenseList& expenses, const ConsolidatedExpenseList* pending,
                 const std::set<std::string>& kept);

}  // namespace ReceiptPhotos
