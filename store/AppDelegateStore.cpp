#include "store/AppDelegateStore.h"

#include <cstdlib>
#include <string>

#include "platform/data/NSPersistentContainer.h"
#include "platform/foundation/Container.h"
#include "platform/foundation/StringFormat.h"
#include "store/AppCentral.h"
#include "store/DorodModel.h"
#include "store/logging/FileLogger.h"

namespace {
[[noreturn]] void unresolved(const std::string& error, const std::string& userInfo) {
    FileLogger::instance().writeToTextFileWithText(stringWithFormat("Unresolved error %@, %@", error, userInfo));
    std::abort();
}

std::string userInfoOf(const NSPersistentContainer& container) {
    return "{ NSSQLiteStorePath = \"" + container.storeURL().string() + "\"; }";
}
}  // namespace

std::shared_ptr<NSPersistentContainer> AppDelegateStore::makeLoadedContainer(std::string* error) {
    auto container = std::make_shared<NSPersistentContainer>("Dorod", dorodModel(),
                                                             Container::applicationSupportDirectory());
    if (auto failure = container->loadPersistentStores()) {
        if (error) *error = *failure;
        return nullptr;
    }
    return container;
}

std::shared_ptr<NSPersistentContainer> AppDelegateStore::persistentContainer() {
    std::lock_guard lock(mutex_);
    if (!container_) {
        std::string error;
        container_ = makeLoadedContainer(&error);
        if (!container_) {
            unresolved(error, "{ NSSQLiteStorePath = \"" +
                                  (Container::applicationSupportDirectory() / "Dorod.sqlite").string() + "\"; }");
        }
    }
    return container_;
}

void AppDelegateStore::saveContext() {
    auto container = persistentContainer();
    auto context = container->viewContext();
    if (!context->hasChanges()) return;
    if (auto failure = context->save()) unresolved(*failure, userInfoOf(*container));
}

void AppDelegateStore::closeStore() {
    std::lock_guard lock(mutex_);
    if (container_) container_->close();
    container_.reset();
    AppCentral::instance().setContext(nullptr);
}

bool AppDelegateStore::reopenStore() {
    std::shared_ptr<NSPersistentContainer> container;
    {
        std::lock_guard lock(mutex_);
        if (container_) container_->close();
        container_ = makeLoadedContainer(nullptr);
        container = container_;
    }
    AppCentral::instance().setContext(container ? container->viewContext() : nullptr);
    return container != nullptr;
}
