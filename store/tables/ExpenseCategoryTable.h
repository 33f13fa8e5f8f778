#pragma once
#include <memory>
#include <string>
#include <vector>

#include "store/CatalogRecords.h"
#include "store/TableSupport.h"

using ExpenseCategoryList = std::vector<std::shared_ptr<ExpenseCategory>>;

// The expense categories. One fetch request lives as long as the table object:
// each lookup leaves its predicate on it; getAll starts from a fresh request.
class ExpenseCategoryTable : public SharedRequestTable {
public:
    ExpenseCategoryTable();

    // Gives the category a new "ecr-" identifier and stores it; nothing when no
    // row can be made. Names are not checked for duplicates here.
    std::shared_ptr<ExpenseCategory> insert(const std::shared_ptr<ExpenseCategory>& category);
    // Whether a category has exactly that name.
    bool isExist(const std::string& name);
    std::shared_ptr<ExpenseCategory> get(const std::string& categoryId);
    // Writes the name and icon into the category's row; a fresh copy read back,
    // or nothing (and nothing written) when no row has its identifier.
    std::shared_ptr<ExpenseCategory> update(const std::shared_ptr<ExpenseCategory>& category);
    // True when at least one row was deleted. Expenses keep their copies.
    bool remove(const std::shared_ptr<ExpenseCategory>& category);
    // Every category, in store order.
    ExpenseCategoryList getAll();

private:
    ManagedObjects fetchWithId(const std::string& categoryId);
};
