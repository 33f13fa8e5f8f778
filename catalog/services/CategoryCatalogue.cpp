/*
 * Reads the expense categories in icon order, tests and trims names, and stores a category with an
 * outcome the caller can show. save() refuses only empty and duplicate names itself; trimming and
 * the character test are separate calls.
 */
#include "catalog/services/CategoryCatalogue.h"

#include <algorithm>

namespace CategoryCatalogue {

ExpenseCategoryList sortedByIcon() {
    auto categories = ExpenseCategoryTable().getAll();
    // The stable sort keeps categories with equal icons in table order; a missing icon index
    // counts as 0.
    std::stable_sort(categories.begin(), categories.end(), [](const auto& a, const auto& b) {
        return a->iconIndex_.value_or(0) < b->iconIndex_.value_or(0);
    });
    return categories;
}

// Runs through the whole list so that a later match replaces an earlier one; null if none matches.
std::shared_ptr<ExpenseCategory> lastNamed(const ExpenseCategoryList& categories, const std::string& name) {
    std::shared_ptr<ExpenseCategory> found;
    for (const auto& category : categories)
        if (category->name_ == name) found = category;
    return found;
}

bool isAllowedInName(const std::string& text) {
    static const std::string refused = "!~`@#$%^&*+();:={}[],.<>?\\/\"'";
    return text.find_first_of(refused) == std::string::npos;
}

// "  Food " has first = 2 and last = 5, so 4 characters remain. Text of blanks alone becomes
// empty.
std::string trimmedName(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

SaveOutcome save(const std::shared_ptr<ExpenseCategory>& category, bool isEdit) {
    if (category->name_.empty()) return SaveOutcome::EmptyName;
    ExpenseCategoryTable table;
    // Edits return before the duplicate test, which an unchanged name would fail against its own
    // stored row.
    if (isEdit) return table.update(category) ? SaveOutcome::Updated : SaveOutcome::NotStored;
    if (table.isExist(category->name_)) return SaveOutcome::DuplicateName;
    return table.insert(category) ? SaveOutcome::Inserted : SaveOutcome::NotStored;
}

}  // namespace CategoryCatalogue
