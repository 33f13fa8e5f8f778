#include "reports/TripExpenseEdit.h"

#include "shell/media/ImageUtils.h"
#include "store/TableSupport.h"
#include "store/tables/ExpenseDataTable.h"
#include "store/tables/TripDataTable.h"

bool storeEditedExpense(const std::shared_ptr<ExpenseData>& expense) {
    if (!expense) return false;
    auto stored = ExpenseDataTable().get(expense->e_id_, expense->trip_id_);
    auto trip = TripDataTable().get(expense->trip_id_);
    if (!stored || !trip) return false;
    {
        // The expense and its trip's total are stored together or not at all.
        StoreBatch batch;
        if (!ExpenseDataTable().update(expense)) {
            batch.rollback();
            return false;
        }
        Decimal total;
        for (const auto& each : ExpenseDataTable().getList(trip->t_id_))
            if (each && each->amount_) total += *each->amount_;
        trip->totalExpense_ = total;
        if (!TripDataTable().update(trip)) {
            batch.rollback();
            return false;
        }
    }
    // The photo the edit removed or replaced goes only now that the edit is stored.
    if (!stored->imageReceiptName_.empty() && stored->imageReceiptName_ != expense->imageReceiptName_)
        ImageUtils::removeImageFromDirectory(ImageUtils::kReceiptDirectory, stored->imageReceiptName_);
    return true;
}
