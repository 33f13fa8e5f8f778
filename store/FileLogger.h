#pragma once
// Moved: the logger lives in store/logging.
#include "store/logging/FileLogger.h"
