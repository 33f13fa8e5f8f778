#include "reports/TripExpenseEdit.h"

#include "store/tables/ExpenseDataTable.h"
#include "store/tables/TripDataTable.h"

bool storeEditedExpense(const std::shared_ptr<ExpenseData>& expense) {
    if (!expense) return false;
    auto trip = TripDataTable().get(expense->trip_id_);
    if (!trip || !ExpenseDataTable().update(expense)) return false;
    Decimal total;
    for (const auto& each : ExpenseDataTable().getList(trip->t_id_))
        if (each && each->amount_) total += *each->amount_;
    trip->totalExpense_ = total;
    return TripDataTable().update(trip) != nullptr;
}
