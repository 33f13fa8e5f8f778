#include "account/services/AppVersion.h"

std::string AppVersion::shortVersionString() { return "1.0.0"; }
