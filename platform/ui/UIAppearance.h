#pragma once
#include <functional>
#include <vector>

// The appearance proxy of one class of control: settings recorded on it are
// taken by every control of that class (subclasses included) made afterwards.
// A control's own later settings win, as they are made after.
namespace UIAppearanceRegistry {
// Registers how to forget one proxy's settings.
void addReset(std::function<void()> reset);
// Forgets every proxy's settings (a new process; tests).
void resetAll();
}  // namespace UIAppearanceRegistry

template <class Control>
class UIAppearance {
public:
    using Setting = std::function<void(Control&)>;

    static UIAppearance& shared() {
        static UIAppearance* proxy = [] {
            auto* made = new UIAppearance();  // lives for the process, as the platform's proxies do
            UIAppearanceRegistry::addReset([made] { made->settings_.clear(); });
            return made;
        }();
        return *proxy;
    }

    // Records one setting, e.g. set(&UITabBar::setBarTintColor, colour).
    template <class Owner, class Value, class Arg>
    void set(void (Owner::*setter)(Value), Arg value) {
        settings_.push_back([setter, value](Control& control) { (control.*setter)(value); });
    }
    // A setting with the control's state, e.g. title attributes for the selected state.
    template <class Owner, class Value, class State, class Arg>
    void set(void (Owner::*setter)(Value, State), Arg value, State state) {
        settings_.push_back([setter, value, state](Control& control) { (control.*setter)(value, state); });
    }
    // A setting that needs a fresh value for each control (a view of its own).
    void apply(Setting setting) { settings_.push_back(std::move(setting)); }

    void applyTo(Control& control) const {
        for (const auto& setting : settings_) setting(control);
    }
    bool empty() const { return settings_.empty(); }

private:
    UIAppearance() = default;
    std::vector<Setting> settings_;
};
