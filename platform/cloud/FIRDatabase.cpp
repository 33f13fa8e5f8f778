#include "platform/cloud/FIRDatabase.h"

#include <memory>

#include "platform/foundation/Dispatch.h"

namespace {
std::unique_ptr<FIRDatabase>& slot() {
    static std::unique_ptr<FIRDatabase> db;
    return db;
}

nlohmann::json::json_pointer pointerFor(const std::string& path) {
    std::string p;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string part = path.substr(start, end - start);
        if (!part.empty()) {
            // Escape per JSON pointer rules so any key text is safe.
            std::string escaped;
            for (char c : part) escaped += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
            p += "/" + escaped;
        }
        start = end + 1;
    }
    return nlohmann::json::json_pointer(p);
}
}  // namespace

FIRDatabase& FIRDatabase::database() {
    auto& d = slot();
    if (!d) d = std::make_unique<FIRDatabase>();
    return *d;
}

void FIRDatabase::resetDatabase() { slot().reset(); }

FIRDatabase::Snapshot FIRDatabase::valueAtPath(const std::string& path) const {
    auto ptr = pointerFor(path);
    if (!root_.contains(ptr)) return std::nullopt;
    const auto& v = root_.at(ptr);
    if (v.is_null()) return std::nullopt;
    return v;
}

void FIRDatabase::observeSingleEvent(const std::string& path, std::function<void(const Snapshot&)> done,
                                     std::function<void(const std::string&)> cancel) {
    if (readError_) {
        std::string error = *readError_;
        dispatch_async_main([cancel, error] { if (cancel) cancel(error); });
        return;
    }
    Snapshot value = valueAtPath(path);
    dispatch_async_main([done, value] { if (done) done(value); });
}

void FIRDatabase::updateChildValues(const nlohmann::json& pathValues) {
    if (!pathValues.is_object()) return;
    for (const auto& [path, value] : pathValues.items()) root_[pointerFor(path)] = value;
}
