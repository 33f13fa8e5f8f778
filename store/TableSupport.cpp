/*
 * Gathers the steps that the tables share: fetching, saving, counting refused rows, batching
 * saves, and converting between empty text and a nil attribute. Saves and batches go through the
 * delegate that AppCentral holds, while a context comes either from that delegate's container or
 * from AppCentral directly. With a null context a fetch finds no rows, and with a null delegate a
 * save or a batch does nothing.
 */
#include "store/TableSupport.h"

#include <mutex>
#include <set>

#include "platform/data/NSPersistentContainer.h"
#include "platform/foundation/UserNotice.h"
#include "store/AppCentral.h"
#include "store/logging/FileLogger.h"

// A null context and a failed fetch both give an empty list, so a caller cannot tell either from a
// table without matching rows.
ManagedObjects TableSupport::fetch(const std::shared_ptr<NSManagedObjectContext>& ctx,
                                   const NSFetchRequest& request) {
    if (!ctx) return {};
    auto rows = ctx->executeFetchRequest(request);
    return rows ? std::move(*rows) : ManagedObjects{};
}

void TableSupport::save(const std::shared_ptr<AppDelegateStore>& ad) {
    if (ad) ad->saveContext();
}

namespace {
struct RefusedRows {
    std::mutex mutex;
    std::size_t count = 0;
    std::set<std::string> told;  // the kinds of row the person was told of
};

RefusedRows& refusedRowsState() {
    static RefusedRows state;
    return state;
}

// The store's reason may quote a forged schema: no control characters reach the terminal.
std::string printable(std::string text) {
    // The cast matters where char is signed: the bytes of UTF-8 text from 0x80 up would compare as
    // negative and turn into question marks. A newline (0x0A) is replaced, which keeps the reason
    // on one line.
    for (auto& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return text;
}
}  // namespace

void TableSupport::reportRefusedRow(const std::string& row, const std::shared_ptr<NSManagedObjectContext>& ctx) {
    const std::string why = ctx ? ctx->lastFailure() : "the store is not open";
    const std::string line = "Drivlo could not store " + row + ": " + printable(why.empty() ? "no reason given" : why);
    bool first = false;
    {
        auto& state = refusedRowsState();
        // The lock covers only the count and the set. It is released before the line is written,
        // so slow output does not hold up another thread's report.
        std::lock_guard lock(state.mutex);
        ++state.count;
        // insert gives true only for a kind not yet in the set: "a route point" refused three
        // times gives true, false, false, while the count reaches 3.
        first = state.told.insert(row).second;
    }
    // Told once a kind: a route refused at every step of a drive would bury everything else.
    if (first)
        SystemLog::notice(line);
    else
        FileLogger::instance().writeToTextFileWithText(line);
}

std::size_t TableSupport::refusedRows() {
    auto& state = refusedRowsState();
    std::lock_guard lock(state.mutex);
    return state.count;
}

std::shared_ptr<AppDelegateStore> TableSupport::delegate() { return AppCentral::instance().getDelegate(); }

std::shared_ptr<NSManagedObjectContext> TableSupport::delegateContext() {
    auto ad = delegate();
    return ad ? ad->persistentContainer()->viewContext() : nullptr;
}

// Keeps its own pointer to the delegate, so the begin and the end reach the same object even if
// AppCentral holds another by then.
StoreBatch::StoreBatch() : ad_(TableSupport::delegate()) {
    if (ad_) ad_->beginBatch();
}

StoreBatch::~StoreBatch() {
    if (ad_) ad_->endBatch();
}

// The destructor still calls endBatch after a rollback, so every beginBatch keeps its matching
// end.
void StoreBatch::rollback() {
    if (ad_) ad_->rollbackBatch();
}

SharedRequestTable::SharedRequestTable(const char* entityName) { request_.entityName = entityName; }

std::shared_ptr<NSManagedObjectContext> SharedRequestTable::ctx() { return AppCentral::instance().getContext(); }

NSAttributeValue textValue(const std::string& text) {
    return text.empty() ? NSAttributeValue() : NSAttributeValue(text);
}

std::string textOf(const std::shared_ptr<NSManagedObject>& row, const std::string& key) {
    return row->stringValue(key).value_or(std::string());
}

std::shared_ptr<NSPredicate> textEquals(const std::string& key, const std::string& text) {
    return NSPredicate::equals(key, textValue(text));
}
