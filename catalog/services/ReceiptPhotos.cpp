/*
 * Deletes photo files that editing left without an expense. dropUnsaved gathers the names through
 * namedBy, leaves out the kept ones and hands the rest to removeUnlessStored, which asks the store
 * before it touches a file.
 */
#include "catalog/services/ReceiptPhotos.h"

#include "shell/media/ImageUtils.h"
#include "store/tables/ExpenseDataTable.h"

namespace ReceiptPhotos {

bool removeUnlessStored(const std::string& fileName) {
    if (fileName.empty() || ExpenseDataTable().isReceiptNamed(fileName)) return false;
    return ImageUtils::removeImageFromDirectory(ImageUtils::kReceiptDirectory, fileName);
}

// pending may be null; a photo named several times appears once in the set.
std::set<std::string> namedBy(const ExpenseList& expenses, const ConsolidatedExpenseList* pending) {
    std::set<std::string> names;
    auto add = [&names](const ExpenseList& list) {
        for (const auto& expense : list)
            if (expense && !expense->imageReceiptName_.empty()) names.insert(expense->imageReceiptName_);
    };
    add(expenses);
    if (pending) {
        add(pending->insertExpenseList_);
        add(pending->updateExpenseList_);
        add(pending->removeExpenseList_);
    }
    return names;
}

void dropUnsaved(const ExpenseList& expenses, const ConsolidatedExpenseList* pending,
                 const std::set<std::string>& kept) {
    // The result is ignored, so a photo that stays does not stop the rest.
    for (const auto& name : namedBy(expenses, pending))
        if (!kept.contains(name)) removeUnlessStored(name);
}

}  // namespace ReceiptPhotos
