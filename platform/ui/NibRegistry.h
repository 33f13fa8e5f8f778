#pragma once
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/ui/UIResponder.h"
#include "platform/ui/UIView.h"

// Interface files ("nibs") built in code: each name maps to a builder that
// makes the file's top-level views and wires the owner's outlets and actions.
// Builders are code, registered once (typically at start-up); the registry is
// not cleared between tests.
class NibRegistry {
public:
    using Objects = std::vector<std::shared_ptr<UIView>>;
    // `owner` may be null when the file needs none.
    using Builder = std::function<Objects(UIResponder* owner)>;

    // Registers (or replaces) the builder for `name`.
    static void registerNib(const std::string& name, Builder builder);
    // A builder for owners of one class: loading with an owner of another class,
    // or none, throws std::invalid_argument.
    template <class Owner>
    static void registerNib(const std::string& name, std::function<Objects(Owner& owner)> builder);
    static bool hasNib(const std::string& name);

    // Runs the builder of `name` and returns the top-level views, in the file's
    // order. Throws std::invalid_argument for a name that was never registered.
    static Objects loadNibNamed(const std::string& name, UIResponder* owner);
};

template <class Owner>
void NibRegistry::registerNib(const std::string& name, std::function<Objects(Owner& owner)> builder) {
    registerNib(name, [name, builder = std::move(builder)](UIResponder* owner) {
        auto* typed = dynamic_cast<Owner*>(owner);
        if (!typed)
            throw std::invalid_argument("interface file \"" + name + "\" needs an owner of type " +
                                        typeid(Owner).name());
        return builder(*typed);
    });
}
