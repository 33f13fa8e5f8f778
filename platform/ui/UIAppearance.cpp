/*
 * Collects reset callbacks in a list built on first use, so a proxy can register even during
 * static initialisation.
 */
#include "platform/ui/UIAppearance.h"

namespace {
std::vector<std::function<void()>>& resets() {
    static std::vector<std::function<void()>> all;
    return all;
}
}  // namespace

void UIAppearanceRegistry::addReset(std::function<void()> reset) { resets().push_back(std::move(reset)); }

void UIAppearanceRegistry::resetAll() {
    for (const auto& reset : resets()) reset();
}
