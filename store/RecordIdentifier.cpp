#include "store/RecordIdentifier.h"

#include <string_view>

#include "platform/foundation/NSUUID.h"
#include "platform/foundation/StringFormat.h"

std::string RecordIdentifier::make(const char* prefixFormat) {
    // Every format in use is a plain prefix then "%@": joined without the
    // formatter, as one is made for every point of a recorded route.
    const std::string_view format(prefixFormat);
    if (format.ends_with("%@") && format.find('%') == format.size() - 2)
        return std::string(format.substr(0, format.size() - 2)) + NSUUID::UUIDString();
    return stringWithFormat(prefixFormat, NSUUID::UUIDString());
}
