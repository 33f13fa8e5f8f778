/*
 * Stores expense categories as rows and reads them back as new objects. Lookups by identifier or
 * name set a predicate on the inherited request_ and then call fetch(), so each must set its own
 * predicate before fetching. Insert, update and remove change rows through the context and end
 * with save().
 */
#include "store/tables/ExpenseCategoryTable.h"

#include "store/RecordIdentifier.h"
#include "store/Records.h"
#include "store/tables/CatalogRowValues.h"

namespace {
std::shared_ptr<ExpenseCategory> readCategory(const std::shared_ptr<NSManagedObject>& row) {
    auto category = std::make_shared<ExpenseCategory>();
    category->c_id_ = textOf(row, "c_id");
    category->name_ = textOf(row, "c_name");
    category->iconIndex_ = row->integerValue("icon_index");
    return category;
}

void writeNameAndIcon(NSManagedObject& row, const ExpenseCategory& category) {
    row.setValue("c_name", textValue(category.name_));
    row.setValue("icon_index", catalog_rows::optionalValue(category.iconIndex_));
}
}  // namespace

ExpenseCategoryTable::ExpenseCategoryTable() : SharedRequestTable(ExpenseCategoryRecord::entityName) {}

ManagedObjects ExpenseCategoryTable::fetchWithId(const std::string& categoryId) {
    request_.predicate = textEquals("c_id", categoryId);
    return fetch();
}

std::shared_ptr<ExpenseCategory> ExpenseCategoryTable::insert(const std::shared_ptr<ExpenseCategory>& category) {
    if (!category || !ctx()) return nullptr;
    auto row = ctx()->insertNewObjectForEntityForName(ExpenseCategoryRecord::entityName);
    if (!row) return nullptr;
    // Assigned only once the row exists, so a failed insert leaves the caller's object untouched.
    // A successful one replaces whatever identifier it carried, and the same object is returned,
    // not a copy.
    category->c_id_ = RecordIdentifier::make("ecr-%@");
    row->setValue("c_id", textValue(category->c_id_));
    writeNameAndIcon(*row, *category);
    save();
    return category;
}

bool ExpenseCategoryTable::isExist(const std::string& name) {
    request_.predicate = textEquals("c_name", name);
    return !fetch().empty();
}

std::shared_ptr<ExpenseCategory> ExpenseCategoryTable::get(const std::string& categoryId) {
    auto rows = fetchWithId(categoryId);
    return rows.empty() ? nullptr : readCategory(rows.front());
}

std::shared_ptr<ExpenseCategory> ExpenseCategoryTable::update(const std::shared_ptr<ExpenseCategory>& category) {
    if (!category) return nullptr;
    auto rows = fetchWithId(category->c_id_);
    if (rows.empty()) return nullptr;
    // The identifier is not rewritten, so the get below finds the row again by the same key.
    writeNameAndIcon(*rows.front(), *category);
    save();
    return get(category->c_id_);
}

bool ExpenseCategoryTable::remove(const std::shared_ptr<ExpenseCategory>& category) {
    if (!category) return false;
    auto rows = fetchWithId(category->c_id_);
    if (rows.empty()) return false;
    for (const auto& row : rows) ctx()->deleteObject(row);
    save();
    return true;
}

ExpenseCategoryList ExpenseCategoryTable::getAll() {
    // Drops the predicate an earlier lookup left behind. Without this, a call after
    // isExist("Fuel") would list only the categories named Fuel.
    request_ = ExpenseCategoryRecord::fetchRequest();
    ExpenseCategoryList list;
    for (const auto& row : fetch()) list.push_back(readCategory(row));
    return list;
}
