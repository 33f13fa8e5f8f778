#pragma once
#include <memory>
#include <string>

#include "store/tables/ExpenseCategoryTable.h"

// The rules of the expense categories the screens keep.
namespace CategoryCatalogue {

// Every stored category, by icon index ascending (a category without an icon
// counts as 0); categories sharing an icon keep the store's order.
ExpenseCategoryList sortedByIcon();
// The ticked category of the picker: the last stored one carrying the name.
std::shared_ptr<ExpenseCategory> lastNamed(const ExpenseCategoryList& categories, const std::string& name);
// Whether typed text may go into a category name: none of the 29 signs
// "!~`@#$%^&*+();:={}[],.<>?\/\"'" may be in it.
bool isAllowedInName(const std::string& text);
// The name with spaces and tabs cut from both ends (line breaks stay).
std::string trimmedName(const std::string& text);

enum class SaveOutcome { Inserted, Updated, EmptyName, DuplicateName, NotStored };
// Stores the category: an empty name stores nothing; an edit updates its row
// (any name); a new one is inserted unless a category has exactly its name.
SaveOutcome save(const std::shared_ptr<ExpenseCategory>& category, bool isEdit);

}  // namespace CategoryCatalogue
