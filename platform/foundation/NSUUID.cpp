#include "platform/foundation/NSUUID.h"

#include <boost/uuid/random_generator.hpp>
#include <boost/uuid/uuid.hpp>

namespace {
// Each thread draws from its own generator, seeded once from the system's
// entropy when the thread first asks: asking the system for every identifier
// (one is made for each point of a route) costs more than the rest of the write.
boost::uuids::uuid randomUuid() {
    thread_local boost::uuids::random_generator_mt19937 generator;
    return generator();
}
}  // namespace

std::string NSUUID::UUIDString() {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    const auto id = randomUuid();
    std::string text(36, '-');
    std::size_t at = 0;
    for (std::size_t i = 0; i < id.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) ++at;  // the hyphens between the groups
        text[at++] = kDigits[id.data[i] >> 4];
        text[at++] = kDigits[id.data[i] & 0x0F];
    }
    return text;
}
