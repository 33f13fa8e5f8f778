#pragma once
#include "platform/foundation/NSDate.h"

// Rate cards are dated by calendar day: their start and end dates are the
// first and last day at midnight GMT. A card covers every moment of those days
// as the user lives them, so a moment is looked up as its local calendar day,
// written the same way (midnight GMT of that day). What is stored is unchanged.
NSDate rateCardDay(NSDate date);
