/*
 * Keeps a ring of three slots whose counter picks the divisor, so 30, 60, 90 and 120 added in turn
 * return 30, 45, 60 and 90.
 */
#include "tracking/detection/MetersWindow.h"

double MetersWindow::add(double meters) {
    slots_[position_] = meters;
    position_ = (position_ + 1) % 3;
    switch (counter_) {
        case 0:
            counter_ = 1;
            return slots_[0];
        case 1:
            counter_ = 2;
            return (slots_[0] + slots_[1]) * 0.5;
        default:
            counter_ = 3;
            return (slots_[0] + slots_[1] + slots_[2]) / 3;
    }
}

void MetersWindow::reset() {
    slots_.fill(-1.0);
    counter_ = 0;
    position_ = 0;
}
