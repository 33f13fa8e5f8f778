#pragma once
#include <memory>

#include "store/CatalogRecords.h"

// Stores an edited expense of a stored trip and, with it, the trip's new
// expense total, so the trip's figures and marks follow the edit. False, and
// nothing written, when the expense (or its trip) is no longer stored.
bool storeEditedExpense(const std::shared_ptr<ExpenseData>& expense);
