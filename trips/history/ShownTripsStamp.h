#pragma once
#include <cstdint>
#include <memory>

class NSManagedObjectContext;

// What the store held of everything a trip card shows (trips, their places,
// vehicles and vehicle links, expenses, rate cards) at one moment. A list
// read at that moment still shows what is stored while the stamp taken now
// equals it; a change made anywhere else (another page, the recorder) moves
// it on, so the list reads its trips anew the next time it is seen.
class ShownTripsStamp {
public:
    static ShownTripsStamp now();
    bool operator==(const ShownTripsStamp& other) const;

private:
    std::weak_ptr<NSManagedObjectContext> store_;
    std::uint64_t changes_ = 0;
};
