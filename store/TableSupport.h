#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/data/NSFetchRequest.h"
#include "platform/data/NSManagedObject.h"
#include "platform/data/NSManagedObjectContext.h"
#include "platform/data/NSPredicate.h"
#include "store/AppDelegateStore.h"

using ManagedObjects = std::vector<std::shared_ptr<NSManagedObject>>;

// Text fields travel as std::string with "" for nil; the store keeps nil as an
// empty attribute, so an empty key never matches a row.
NSAttributeValue textValue(const std::string& text);
std::string textOf(const std::shared_ptr<NSManagedObject>& row, const std::string& key);
std::shared_ptr<NSPredicate> textEquals(const std::string& key, const std::string& text);

// What every table does with the store: a failed fetch is a fetch that found
// nothing, and every change ends with the one save path.
namespace TableSupport {
ManagedObjects fetch(const std::shared_ptr<NSManagedObjectContext>& ctx, const NSFetchRequest& request);
void save(const std::shared_ptr<AppDelegateStore>& ad);
// The context of the delegate's container, as the per-call tables take it.
std::shared_ptr<NSManagedObjectContext> delegateContext();
// The delegate that AppCentral holds, through which every table saves.
std::shared_ptr<AppDelegateStore> delegate();
// A trip, route or place ("a trip", "a route point", ...) the store would not
// take is never lost silently: the person is told, on standard error and in
// the log, with the store's reason (the first of each kind; every later one
// goes to the log), and a command that ends afterwards reports a failure.
void reportRefusedRow(const std::string& row, const std::shared_ptr<NSManagedObjectContext>& ctx);
// How many rows were refused since the process started.
std::size_t refusedRows();
}  // namespace TableSupport

// The table operations made while it lives are saved as one transaction, when
// it goes (see AppDelegateStore::beginBatch).
class StoreBatch {
public:
    StoreBatch();
    ~StoreBatch();
    // Drops the whole transaction (see AppDelegateStore::rollbackBatch).
    void rollback();
    StoreBatch(const StoreBatch&) = delete;
    StoreBatch& operator=(const StoreBatch&) = delete;

private:
    std::shared_ptr<AppDelegateStore> ad_;
};

// A table that keeps one fetch request for its life: a predicate or sort set by
// one operation stays for the next, which is what callers that keep a table
// object across calls rely on. The store itself is looked up at each use: a
// restore or undo reopens it while kept tables live on.
class SharedRequestTable {
protected:
    explicit SharedRequestTable(const char* entityName);

    // The context of the store open now (nothing while it is closed).
    static std::shared_ptr<NSManagedObjectContext> ctx();
    ManagedObjects fetch() const { return TableSupport::fetch(ctx(), request_); }
    void save() const { TableSupport::save(TableSupport::delegate()); }

    NSFetchRequest request_;
};
