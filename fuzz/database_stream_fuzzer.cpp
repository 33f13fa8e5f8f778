// The hosted realtime database's event stream as a watch reads it, the bytes
// arriving in two pieces cut where the first byte says. Whatever arrives, the
// value kept is one the database could hold: no null and no empty node.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/cloud/DatabaseEventStream.h"

namespace {
bool holdsNothingAnywhere(const nlohmann::json& node) {
    if (node.is_null() || (node.is_object() && node.empty())) return true;
    if (node.is_object())
        for (const auto& [key, child] : node.items())
            if (holdsNothingAnywhere(child)) return true;
    return false;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::size_t cut = bytes.empty() ? 0 : data[0] % (bytes.size() + 1);
    DatabaseEventStream stream;
    if (!stream.feed(bytes.substr(0, cut)).ended) (void)stream.feed(bytes.substr(cut));
    if (stream.value() && holdsNothingAnywhere(*stream.value())) std::abort();
    return 0;
}
