/*
 * Builds the history greys and green from channel fractions of 0 to 1, so values on the 255 scale
 * are divided first: 204 becomes 0.8.
 */
#include "trips/history/HistoryConstants.h"

std::shared_ptr<UIColor> HistoryConstants::historyDarkGrayColor() { return UIColor::colorWithWhite(0.2, 1); }
std::shared_ptr<UIColor> HistoryConstants::historyLightGrayColor() { return UIColor::colorWithWhite(0.6, 1); }
std::shared_ptr<UIColor> HistoryConstants::historySeparatorColor() { return UIColor::colorWithWhite(205.0 / 255, 1); }
std::shared_ptr<UIColor> HistoryConstants::historyGreenColor() {
    return UIColor::colorWithRed(82.0 / 255, 204.0 / 255, 102.0 / 255, 1);
}
