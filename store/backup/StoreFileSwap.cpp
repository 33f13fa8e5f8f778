#include "store/backup/StoreFileSwap.h"

#include "platform/foundation/NSFileManager.h"

StoreFileSwap::StoreFileSwap(std::filesystem::path holding, Mover move)
    : holding_(std::move(holding)), move_(std::move(move)) {
    std::error_code ec;
    std::filesystem::remove_all(holding_, ec);
    std::filesystem::create_directories(holding_, ec);
}

bool StoreFileSwap::move(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (!move_(from.string(), to.string())) return false;
    done_.emplace_back(from, to);
    return true;
}

bool StoreFileSwap::hold(const std::filesystem::path& file) { return move(file, holding_ / file.filename()); }

bool StoreFileSwap::movedInto(const std::filesystem::path& path) const {
    for (const auto& [from, to] : done_)
        if (to == path) return true;
    return false;
}

bool StoreFileSwap::rollBack() {
    bool whole = true;
    for (auto it = done_.rbegin(); it != done_.rend(); ++it) {
        if (!NSFileManager::fileExistsAtPath(it->second.string())) continue;
        whole = move_(it->second.string(), it->first.string()) && whole;
    }
    done_.clear();
    return whole;
}

void StoreFileSwap::commit() {
    done_.clear();
    std::error_code ec;
    std::filesystem::remove_all(holding_, ec);
}
