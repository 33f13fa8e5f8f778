#pragma once
#include "platform/data/NSManagedObjectModel.h"

// The object model "Dorod": 18 entities linked only by string identifiers.
const NSManagedObjectModel& dorodModel();
