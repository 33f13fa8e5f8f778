#include "store/RecordIdentifier.h"

#include "platform/foundation/NSUUID.h"
#include "platform/foundation/StringFormat.h"

std::string RecordIdentifier::make(const char* prefixFormat) {
    return stringWithFormat(prefixFormat, NSUUID::UUIDString());
}
