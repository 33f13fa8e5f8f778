/*
 * Stores merchants and reads them back as new objects. Reads go through fetchWhere, which builds a
 * request for each call, and readMerchant, which copies the row. Writes share writeDetails, so
 * insert and update cover the same attributes, and are then saved through the delegate. Lookups by
 * identifier, single or in bulk, add their running time to one shared counter.
 */
#include "store/tables/MerchantDataTable.h"

#include "store/AppCentral.h"
#include "store/RecordIdentifier.h"
#include "store/Records.h"
#include "store/TableSupport.h"
#include "store/TickCounter.h"
#include "store/ZVDateTimeUtils.h"
#include "store/tables/CatalogRowValues.h"

namespace {
// A null predicate means no filter, which getAll uses. No sort order is set, so callers must not
// count on one.
ManagedObjects fetchWhere(const std::shared_ptr<NSManagedObjectContext>& ctx, std::shared_ptr<NSPredicate> predicate) {
    NSFetchRequest request = MerchantDataRecord::fetchRequest();
    request.predicate = std::move(predicate);
    return TableSupport::fetch(ctx, request);
}

// A new attribute must be added both here and in writeDetails, or it will be stored without being
// read, or the reverse.
std::shared_ptr<MerchantData> readMerchant(const std::shared_ptr<NSManagedObject>& row) {
    auto merchant = std::make_shared<MerchantData>();
    merchant->m_id_ = textOf(row, "m_id");
    merchant->name_ = textOf(row, "name");
    merchant->address1_ = textOf(row, "address1");
    merchant->address2_ = textOf(row, "address2");
    merchant->city_ = textOf(row, "city");
    merchant->state_ = textOf(row, "state");
    merchant->zip_ = textOf(row, "zip");
    merchant->email_ = textOf(row, "email");
    merchant->mobile_ = textOf(row, "mobile");
    merchant->phone_ = textOf(row, "phone");
    return merchant;
}

// Every attribute but m_id, which an update never changes.
void writeDetails(NSManagedObject& row, const MerchantData& merchant) {
    row.setValue("name", textValue(merchant.name_));
    row.setValue("address1", textValue(merchant.address1_));
    row.setValue("address2", textValue(merchant.address2_));
    row.setValue("city", textValue(merchant.city_));
    row.setValue("state", textValue(merchant.state_));
    row.setValue("zip", textValue(merchant.zip_));
    row.setValue("email", textValue(merchant.email_));
    row.setValue("mobile", textValue(merchant.mobile_));
    row.setValue("phone", textValue(merchant.phone_));
}
}  // namespace

std::shared_ptr<MerchantData> MerchantDataTable::insert(const std::shared_ptr<MerchantData>& merchant) {
    auto ctx = TableSupport::delegateContext();
    if (!merchant || !ctx) return nullptr;
    auto row = ctx->insertNewObjectForEntityForName(MerchantDataRecord::entityName);
    if (!row) return nullptr;
    // Replaces any identifier the object carried, and only once a row exists, so a failed insert
    // leaves the object unchanged.
    merchant->m_id_ = RecordIdentifier::make("mdr-%@");
    // Written here because writeDetails leaves the identifier out. Without this line get, update
    // and remove could not find the new row.
    row->setValue("m_id", textValue(merchant->m_id_));
    writeDetails(*row, *merchant);
    TableSupport::save(TableSupport::delegate());
    return merchant;
}

// Compares the name only, so it is true even when the merchant found has a different address from
// the one the caller has in mind.
bool MerchantDataTable::isExist(const std::string& name) {
    return !fetchWhere(TableSupport::delegateContext(), textEquals("name", name)).empty();
}

std::shared_ptr<MerchantData> MerchantDataTable::get(const std::string& merchantId) {
    auto start = ZVDateTimeUtils::ticks();
    auto rows = fetchWhere(TableSupport::delegateContext(), textEquals("m_id", merchantId));
    auto merchant = rows.empty() ? nullptr : readMerchant(rows.front());
    // Added before returning in both cases, so a lookup that finds nothing counts towards the
    // total too.
    TickCounter::instance().merchant_ticks_ += TickCounter::ticksSince(start);
    return merchant;
}

MerchantList MerchantDataTable::getList(const std::vector<std::string>& merchantIds) {
    auto start = ZVDateTimeUtils::ticks();
    MerchantList list;
    // The result need not line up with merchantIds. An identifier without a row adds nothing, and
    // one listed twice still yields its row once: asking for A, B, A when only A is stored gives a
    // single merchant. Callers should match by m_id_, not by position.
    for (const auto& row : fetchWhere(TableSupport::delegateContext(), NSPredicate::in("m_id", merchantIds)))
        list.push_back(readMerchant(row));
    TickCounter::instance().merchant_ticks_ += TickCounter::ticksSince(start);
    return list;
}

std::shared_ptr<MerchantData> MerchantDataTable::update(const std::shared_ptr<MerchantData>& merchant) {
    if (!merchant) return nullptr;
    // The state object's context: the same one the delegate's container hands out.
    auto ctx = AppCentral::instance().getContext();
    // The rows must belong to the context that the delegate saves, or the values written below
    // would not be part of that save.
    auto rows = fetchWhere(ctx, textEquals("m_id", merchant->m_id_));
    if (rows.empty()) return nullptr;
    writeDetails(*rows.front(), *merchant);
    TableSupport::save(TableSupport::delegate());
    // Fetches again by the unchanged identifier, so the caller gets a new object built from the
    // row and the one passed in is left as it is.
    rows = fetchWhere(ctx, textEquals("m_id", merchant->m_id_));
    return rows.empty() ? nullptr : readMerchant(rows.front());
}

bool MerchantDataTable::remove(const std::shared_ptr<MerchantData>& merchant) {
    if (!merchant) return false;
    auto ctx = TableSupport::delegateContext();
    auto rows = fetchWhere(ctx, textEquals("m_id", merchant->m_id_));
    if (rows.empty()) return false;
    // Deletes every row with this identifier, while update writes only the first. The context is
    // used here only after rows were found.
    for (const auto& row : rows) ctx->deleteObject(row);
    TableSupport::save(TableSupport::delegate());
    return true;
}

MerchantList MerchantDataTable::getAll() {
    MerchantList list;
    for (const auto& row : fetchWhere(TableSupport::delegateContext(), nullptr)) list.push_back(readMerchant(row));
    return list;
}
