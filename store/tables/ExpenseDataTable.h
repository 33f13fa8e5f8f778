#pragma once
#include <memory>
#include <string>

#include "store/CatalogRecords.h"

// The expenses of trips. Keeps no state: every call fetches afresh, newest
// "date" first. An expense is found by its identifier and its trip's together.
class ExpenseDataTable {
public:
    // Gives the expense a new "edr-" identifier and stores its seven fields;
    // nothing when no row can be made.
    std::shared_ptr<ExpenseData> insert(const std::shared_ptr<ExpenseData>& expense);
    // Writes the seven fields into the expense's row; a fresh copy read back, or
    // nothing (and nothing written) when no row matches.
    std::shared_ptr<ExpenseData> update(const std::shared_ptr<ExpenseData>& expense);
    std::shared_ptr<ExpenseData> get(const std::string& expenseId, const std::string& tripId);
    ExpenseList getList(const std::string& tripId);
    // The expenses of all the trips in one fetch, newest "date" first.
    ExpenseList getList(const std::vector<std::string>& tripIds);
    ExpenseList getAll();
    // Whether a stored expense names that receipt photo; true too when the
    // store cannot tell (closed, or the count fails), so a caller keeps it.
    bool isReceiptNamed(const std::string& fileName);
    // True when at least one row was deleted.
    bool remove(const std::shared_ptr<ExpenseData>& expense);
};
