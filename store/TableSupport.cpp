#include "store/TableSupport.h"

#include "platform/data/NSPersistentContainer.h"
#include "store/AppCentral.h"

ManagedObjects TableSupport::fetch(const std::shared_ptr<NSManagedObjectContext>& ctx,
                                   const NSFetchRequest& request) {
    if (!ctx) return {};
    auto rows = ctx->executeFetchRequest(request);
    return rows ? std::move(*rows) : ManagedObjects{};
}

void TableSupport::save(const std::shared_ptr<AppDelegateStore>& ad) {
    if (ad) ad->saveContext();
}

std::shared_ptr<AppDelegateStore> TableSupport::delegate() { return AppCentral::instance().getDelegate(); }

std::shared_ptr<NSManagedObjectContext> TableSupport::delegateContext() {
    auto ad = delegate();
    return ad ? ad->persistentContainer()->viewContext() : nullptr;
}

StoreBatch::StoreBatch() : ad_(TableSupport::delegate()) {
    if (ad_) ad_->beginBatch();
}

StoreBatch::~StoreBatch() {
    if (ad_) ad_->endBatch();
}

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
