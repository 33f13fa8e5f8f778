/*
 * Stores the expenses of trips and reads them back as new objects, apart from insert, which
 * returns the object it was given. Reads go through newestFirst, which sets the filter and the
 * date order, and the rows are then copied field by field. Single expenses are matched in
 * fetchMatching by identifier and trip together. Changes are made on rows of the delegate's
 * context and then saved through the delegate. The two getList calls also add their running time
 * to a shared counter.
 */
#include "store/tables/ExpenseDataTable.h"

#include "store/RecordIdentifier.h"
#include "store/Records.h"
#include "store/TableSupport.h"
#include "store/TickCounter.h"
#include "store/ZVDateTimeUtils.h"
#include "store/tables/CatalogRowValues.h"

namespace {
using catalog_rows::optionalValue;

// Builds a new request for each call, so no filter carries over from one lookup to the next. A
// null predicate means no filter, which getAll relies on; the false asks for descending dates, so
// 3 March comes before 1 March.
NSFetchRequest newestFirst(std::shared_ptr<NSPredicate> predicate) {
    NSFetchRequest request = ExpenseDataRecord::fetchRequest();
    request.predicate = std::move(predicate);
    request.sortDescriptors = {{"date", false}};
    return request;
}

// Both keys must match. An expense whose trip_id_ was changed in memory no longer finds its stored
// row, so update and remove then report that there is none.
ManagedObjects fetchMatching(const std::shared_ptr<NSManagedObjectContext>& ctx, const ExpenseData& expense) {
    return TableSupport::fetch(ctx, newestFirst(NSPredicate::andPredicates(
                                        {textEquals("e_id", expense.e_id_), textEquals("trip_id", expense.trip_id_)})));
}

std::shared_ptr<ExpenseData> readExpense(const std::shared_ptr<NSManagedObject>& row) {
    auto expense = std::make_shared<ExpenseData>();
    expense->e_id_ = textOf(row, "e_id");
    expense->trip_id_ = textOf(row, "trip_id");
    expense->amount_ = row->decimalValue("amount");
    expense->categoryName_ = textOf(row, "category_name");
    expense->iconIndex_ = row->integerValue("icon_index");
    expense->date_ = row->dateValue("date");
    expense->imageReceiptName_ = textOf(row, "image_receipt_name");
    return expense;
}

// Attribute names must stay the same as in readExpense, or a field would be stored under one name
// and read under another.
void writeExpense(NSManagedObject& row, const ExpenseData& expense) {
    row.setValue("e_id", textValue(expense.e_id_));
    row.setValue("trip_id", textValue(expense.trip_id_));
    // A missing amount is stored as an empty attribute and not as zero, which keeps "not entered"
    // apart from an expense of 0. The icon and date are handled the same way.
    row.setValue("amount", optionalValue(expense.amount_));
    row.setValue("category_name", textValue(expense.categoryName_));
    row.setValue("icon_index", optionalValue(expense.iconIndex_));
    row.setValue("date", optionalValue(expense.date_));
    row.setValue("image_receipt_name", textValue(expense.imageReceiptName_));
}

ExpenseList readExpenses(const ManagedObjects& rows) {
    ExpenseList list;
    list.reserve(rows.size());
    for (const auto& row : rows) list.push_back(readExpense(row));
    return list;
}
}  // namespace

std::shared_ptr<ExpenseData> ExpenseDataTable::insert(const std::shared_ptr<ExpenseData>& expense) {
    auto ctx = TableSupport::delegateContext();
    if (!expense || !ctx) return nullptr;
    auto row = ctx->insertNewObjectForEntityForName(ExpenseDataRecord::entityName);
    if (!row) return nullptr;
    // Must come before writeExpense, which copies e_id_ into the row. It comes after the row check
    // so that a failed insert does not change the caller's object.
    expense->e_id_ = RecordIdentifier::make("edr-%@");
    writeExpense(*row, *expense);
    TableSupport::save(TableSupport::delegate());
    return expense;
}

std::shared_ptr<ExpenseData> ExpenseDataTable::update(const std::shared_ptr<ExpenseData>& expense) {
    if (!expense) return nullptr;
    auto ctx = TableSupport::delegateContext();
    auto rows = fetchMatching(ctx, *expense);
    if (rows.empty()) return nullptr;
    // Both keys are written again with the values the row was just matched by, so the second fetch
    // below can still find it.
    writeExpense(*rows.front(), *expense);
    TableSupport::save(TableSupport::delegate());
    rows = fetchMatching(ctx, *expense);
    return rows.empty() ? nullptr : readExpense(rows.front());
}

std::shared_ptr<ExpenseData> ExpenseDataTable::get(const std::string& expenseId, const std::string& tripId) {
    // Only the two key fields are filled, because fetchMatching looks at nothing else.
    ExpenseData key;
    key.e_id_ = expenseId;
    key.trip_id_ = tripId;
    auto rows = fetchMatching(TableSupport::delegateContext(), key);
    return rows.empty() ? nullptr : readExpense(rows.front());
}

ExpenseList ExpenseDataTable::getList(const std::string& tripId) {
    // The measured span covers both the fetch and the copying of rows, and is added to a running
    // total that both getList overloads share. get and getAll are not timed.
    auto start = ZVDateTimeUtils::ticks();
    auto list = readExpenses(TableSupport::fetch(TableSupport::delegateContext(), newestFirst(textEquals("trip_id", tripId))));
    TickCounter::instance().expense_ticks_ += TickCounter::ticksSince(start);
    return list;
}

ExpenseList ExpenseDataTable::getList(const std::vector<std::string>& tripIds) {
    auto start = ZVDateTimeUtils::ticks();
    // The date order runs across all the trips and does not group them. With trip A on 1 and 5 May
    // and trip B on 3 May, the list is A 5, B 3, A 1, so a caller that needs groups must split it
    // by trip_id_.
    auto list = readExpenses(
        TableSupport::fetch(TableSupport::delegateContext(), newestFirst(NSPredicate::in("trip_id", tripIds))));
    TickCounter::instance().expense_ticks_ += TickCounter::ticksSince(start);
    return list;
}

ExpenseList ExpenseDataTable::getAll() {
    return readExpenses(TableSupport::fetch(TableSupport::delegateContext(), newestFirst(nullptr)));
}

bool ExpenseDataTable::isReceiptNamed(const std::string& fileName) {
    // Answered before the store is asked, so an empty name gives false even when the store is
    // closed.
    if (fileName.empty()) return false;
    auto ctx = TableSupport::delegateContext();
    // A store that cannot be asked may name it: the photo is kept.
    auto count = ctx ? ctx->countForFetchRequest(newestFirst(textEquals("image_receipt_name", fileName))) : std::nullopt;
    // An absent count gives true, a count of 0 gives false, and 1 or more gives true.
    return !count || *count > 0;
}

bool ExpenseDataTable::remove(const std::shared_ptr<ExpenseData>& expense) {
    if (!expense) return false;
    auto ctx = TableSupport::delegateContext();
    auto rows = fetchMatching(ctx, *expense);
    if (rows.empty()) return false;
    // Deletes every row that has both keys, whereas update writes only the first one.
    for (const auto& row : rows) ctx->deleteObject(row);
    TableSupport::save(TableSupport::delegate());
    return true;
}
