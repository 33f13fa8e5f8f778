/*
 * Keeps one process-wide map from interface file names to builders and runs the builder asked for.
 * An empty builder and an unknown name both throw std::invalid_argument.
 */
#include "platform/ui/NibRegistry.h"

#include <map>

namespace {
// Made on first use, so a registration from another file's static initialiser finds the map ready.
std::map<std::string, NibRegistry::Builder>& builders() {
    static std::map<std::string, NibRegistry::Builder> registry;
    return registry;
}
}  // namespace

void NibRegistry::registerNib(const std::string& name, Builder builder) {
    if (!builder) throw std::invalid_argument("interface file \"" + name + "\" needs a builder");
    builders()[name] = std::move(builder);
}

bool NibRegistry::hasNib(const std::string& name) { return builders().count(name) != 0; }

NibRegistry::Objects NibRegistry::loadNibNamed(const std::string& name, UIResponder* owner) {
    auto it = builders().find(name);
    if (it == builders().end()) throw std::invalid_argument("no interface file named \"" + name + "\"");
    // The copy also keeps the running function alive if it replaces its own name.
    auto builder = it->second;  // a builder may register others while it runs
    return builder(owner);
}
