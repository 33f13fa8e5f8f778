/*
 * Stores purpose texts, each tied to a mileage type through mr_id, and reads them back as new
 * objects. Reads pass a filter and, if wanted, a sort order to fetchWhere, and readPurposes copies
 * the rows in the order they arrive. Changes are made on the delegate's context and then saved
 * through the delegate.
 */
#include "store/tables/MileageRatePurposeTable.h"

#include "store/RecordIdentifier.h"
#include "store/Records.h"
#include "store/TableSupport.h"

namespace {
// With a null predicate nothing is filtered out, and with the default empty sort the rows come in
// store order. Only getList passes a sort.
ManagedObjects fetchWhere(const std::shared_ptr<NSManagedObjectContext>& ctx, std::shared_ptr<NSPredicate> predicate,
                          std::vector<NSSortDescriptor> sort = {}) {
    NSFetchRequest request = MileageRatePurposeRecord::fetchRequest();
    request.predicate = std::move(predicate);
    request.sortDescriptors = std::move(sort);
    return TableSupport::fetch(ctx, request);
}

MileageRatePurposeList readPurposes(const ManagedObjects& rows) {
    MileageRatePurposeList list;
    list.reserve(rows.size());
    for (const auto& row : rows) {
        auto purpose = std::make_shared<MileageRatePurposeData>();
        purpose->mrp_id_ = textOf(row, "mrp_id");
        purpose->mr_id_ = textOf(row, "mr_id");
        purpose->p_name_ = textOf(row, "p_name");
        list.push_back(purpose);
    }
    return list;
}
}  // namespace

std::shared_ptr<MileageRatePurposeData> MileageRatePurposeTable::insert(
    const std::shared_ptr<MileageRatePurposeData>& purpose) {
    auto ctx = TableSupport::delegateContext();
    if (!purpose || !ctx) return nullptr;
    auto row = ctx->insertNewObjectForEntityForName(MileageRatePurposeRecord::entityName);
    if (!row) return nullptr;
    // Set only after the row was made, so a failed insert does not alter the caller's object; on
    // success that object is returned with its new identifier.
    purpose->mrp_id_ = RecordIdentifier::make("mrp-%@");
    row->setValue("mrp_id", textValue(purpose->mrp_id_));
    // Stored as given, with no check that such a mileage type exists. getList finds the purpose
    // only under exactly this value.
    row->setValue("mr_id", textValue(purpose->mr_id_));
    row->setValue("p_name", textValue(purpose->p_name_));
    TableSupport::save(TableSupport::delegate());
    return purpose;
}

// The mileage type plays no part in the filter. If "Client visit" is stored under one type, the
// answer is true for a caller who means to add it to another; to check within one type, search the
// result of getList.
bool MileageRatePurposeTable::isExist(const std::string& text) {
    return !fetchWhere(TableSupport::delegateContext(), textEquals("p_name", text)).empty();
}

MileageRatePurposeList MileageRatePurposeTable::getList(const std::string& mileageType) {
    return readPurposes(
        fetchWhere(TableSupport::delegateContext(), textEquals("mr_id", mileageType), {{"p_name", true}}));
}

MileageRatePurposeList MileageRatePurposeTable::getAll() {
    return readPurposes(fetchWhere(TableSupport::delegateContext(), nullptr));
}

bool MileageRatePurposeTable::remove(const std::shared_ptr<MileageRatePurposeData>& purpose) {
    if (!purpose) return false;
    auto ctx = TableSupport::delegateContext();
    // Matches the purpose's own identifier, so the same text under another mileage type stays.
    auto rows = fetchWhere(ctx, textEquals("mrp_id", purpose->mrp_id_));
    if (rows.empty()) return false;
    for (const auto& row : rows) ctx->deleteObject(row);
    TableSupport::save(TableSupport::delegate());
    return true;
}
