#include "store/AppCentral.h"

#include <mutex>

namespace {
std::mutex creation;
std::unique_ptr<AppCentral>& slot() {
    static std::unique_ptr<AppCentral> central;
    return central;
}
}  // namespace

AppCentral& AppCentral::instance() {
    std::lock_guard lock(creation);
    auto& c = slot();
    if (!c) c = std::make_unique<AppCentral>();
    return *c;
}

void AppCentral::resetInstance() {
    std::lock_guard lock(creation);
    slot().reset();
}
