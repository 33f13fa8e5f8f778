#pragma once
#include <cstdint>

// Goes up at every change to the values of any settings store
// (NSUserDefaults) and at every swap of the shared store: a reader that keeps
// a value worked out from the settings keeps it while this stays the same.
std::uint64_t settingsChangeCount();

// A value worked out from the settings, worked out again only once they have
// changed. One per thread where several threads read it.
template <class T>
class KeptWhileSettingsStay {
public:
    template <class Read>
    const T& get(Read&& read) {
        // Counted before reading, so a change made meanwhile is read again next time.
        const std::uint64_t count = settingsChangeCount();
        if (count_ != count) {
            value_ = read();
            count_ = count;
        }
        return value_;
    }

private:
    std::uint64_t count_ = ~std::uint64_t(0);
    T value_{};
};
