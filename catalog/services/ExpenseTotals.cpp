/*
 * Adds up the amounts, passing over null entries and expenses without one.
 */
#include "catalog/services/ExpenseTotals.h"

Decimal totalOfExpenses(const ExpenseList& expenses) {
    Decimal total = Decimal::zero();
    for (const auto& expense : expenses)
        if (expense && expense->amount_) total += *expense->amount_;
    return total;
}
