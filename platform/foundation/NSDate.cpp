/*
 * Takes "now" from the installed clock; intervals are positive for future instants.
 */
#include "platform/foundation/NSDate.h"

#include "platform/foundation/Clock.h"

NSDate NSDate::date() { return NSDate(Clock::current().now()); }

double NSDate::timeIntervalSinceNow() const { return seconds_ - Clock::current().now(); }
