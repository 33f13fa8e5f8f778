#pragma once
#include "platform/foundation/Decimal.h"
#include "store/CatalogRecords.h"

// The sum of the expenses' amounts, in decimals, so large amounts keep their cents.
Decimal totalOfExpenses(const ExpenseList& expenses);
