#include "store/TickCounter.h"

TickCounter& TickCounter::instance() {
    static TickCounter counter;
    return counter;
}
