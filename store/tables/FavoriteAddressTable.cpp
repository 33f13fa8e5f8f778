/*
 * Stores favourite addresses and lists them by name. Each read builds a new request in fetchWhere,
 * and changes are saved through the delegate. The existence check goes by address text while
 * removal goes by identifier, so an object passed to remove must carry the fa_id_ that insert gave
 * it or getAll read.
 */
#include "store/tables/FavoriteAddressTable.h"

#include <algorithm>

#include "store/RecordIdentifier.h"
#include "store/Records.h"
#include "store/TableSupport.h"
#include "store/tables/CatalogRowValues.h"

namespace {
// A null predicate leaves the request unfiltered, which is how getAll reaches every row.
ManagedObjects fetchWhere(const std::shared_ptr<NSManagedObjectContext>& ctx, std::shared_ptr<NSPredicate> predicate) {
    NSFetchRequest request = FavoriteAddressRecord::fetchRequest();
    request.predicate = std::move(predicate);
    return TableSupport::fetch(ctx, request);
}
}  // namespace

std::shared_ptr<FavoriteAddressData> FavoriteAddressTable::insert(const std::shared_ptr<FavoriteAddressData>& favorite) {
    auto ctx = TableSupport::delegateContext();
    if (!favorite || !ctx) return nullptr;
    auto row = ctx->insertNewObjectForEntityForName(FavoriteAddressRecord::entityName);
    if (!row) return nullptr;
    // Set after the row check, so a failed insert leaves the caller's object as it was. On success
    // that same object is returned with its new identifier.
    favorite->fa_id_ = RecordIdentifier::make("far-%@");
    row->setValue("fa_id", textValue(favorite->fa_id_));
    row->setValue("name", textValue(favorite->name_));
    row->setValue("address", textValue(favorite->address_));
    // A coordinate that is not known is stored as an empty attribute, not as 0, which would be a
    // real position.
    row->setValue("latitude", catalog_rows::optionalValue(favorite->latitude_));
    row->setValue("longitude", catalog_rows::optionalValue(favorite->longitude_));
    TableSupport::save(TableSupport::delegate());
    return favorite;
}

bool FavoriteAddressTable::isExist(const std::string& address) {
    return !fetchWhere(TableSupport::delegateContext(), textEquals("address", address)).empty();
}

FavoriteAddressList FavoriteAddressTable::getAll() {
    FavoriteAddressList list;
    for (const auto& row : fetchWhere(TableSupport::delegateContext(), nullptr)) {
        auto favorite = std::make_shared<FavoriteAddressData>();
        favorite->fa_id_ = textOf(row, "fa_id");
        favorite->name_ = textOf(row, "name");
        favorite->address_ = textOf(row, "address");
        favorite->latitude_ = row->decimalValue("latitude");
        favorite->longitude_ = row->decimalValue("longitude");
        list.push_back(favorite);
    }
    // Sorted here in memory, after the fetch: "Zoo" comes before "apple". The stable sort leaves
    // favourites with equal names in the order they were fetched.
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a->name_ < b->name_; });
    return list;
}

bool FavoriteAddressTable::remove(const std::shared_ptr<FavoriteAddressData>& favorite) {
    if (!favorite) return false;
    auto ctx = TableSupport::delegateContext();
    // Matches the identifier alone, so another favourite with the same address text but its own
    // identifier stays.
    auto rows = fetchWhere(ctx, textEquals("fa_id", favorite->fa_id_));
    if (rows.empty()) return false;
    for (const auto& row : rows) ctx->deleteObject(row);
    TableSupport::save(TableSupport::delegate());
    return true;
}
