#pragma once
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ui/NibRegistry.h"

// The cells a table or collection view keeps for reuse, by reuse identifier,
// and how to make new ones: a factory, or an interface file whose first cell
// is taken. Cells leaving the screen wait here until dequeued again, when they
// hear prepareForReuse.
template <class Cell>
class ReusableViewPool {
public:
    using Factory = std::function<std::shared_ptr<Cell>(const std::string& identifier)>;

    // A null factory forgets the registration.
    void registerFactory(const std::string& identifier, Factory factory) {
        if (factory)
            factories_[identifier] = std::move(factory);
        else
            factories_.erase(identifier);
    }

    // New cells come from the interface file `nibName` (NibRegistry, loaded
    // without an owner): its first top-level view that is a Cell. A file
    // without one is a fault of the build (std::invalid_argument when dequeued).
    void registerNib(const std::string& nibName, const std::string& identifier) {
        registerFactory(identifier, [nibName](const std::string&) -> std::shared_ptr<Cell> {
            for (const auto& object : NibRegistry::loadNibNamed(nibName, nullptr))
                if (auto cell = std::dynamic_pointer_cast<Cell>(object)) return cell;
            throw std::invalid_argument("interface file \"" + nibName + "\" holds no cell");
        });
    }

    bool isRegistered(const std::string& identifier) const { return factories_.count(identifier) != 0; }

    // A waiting cell, else a new one from the registration, else nullptr.
    std::shared_ptr<Cell> dequeue(const std::string& identifier) {
        auto& waiting = waiting_[identifier];
        if (!waiting.empty()) {
            auto cell = waiting.back();
            waiting.pop_back();
            cell->prepareForReuse();
            return cell;
        }
        auto it = factories_.find(identifier);
        if (it == factories_.end()) return nullptr;
        auto factory = it->second;  // a factory may register others while it runs
        auto cell = factory(identifier);
        if (cell && cell->reuseIdentifier().empty()) cell->reuseIdentifier_ = identifier;
        return cell;
    }

    // A cell without an identifier is not kept.
    void enqueue(const std::shared_ptr<Cell>& cell) {
        if (cell && !cell->reuseIdentifier().empty()) waiting_[cell->reuseIdentifier()].push_back(cell);
    }

private:
    std::map<std::string, Factory> factories_;
    std::map<std::string, std::vector<std::shared_ptr<Cell>>> waiting_;
};
