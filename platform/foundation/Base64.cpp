/*
 * Converts bytes to base64 text and back with Boost's iterators, which regroup 8-bit units into
 * 6-bit digits and the reverse. Padding is added and removed by hand around them.
 */
#include "platform/foundation/Base64.h"

#include <boost/archive/iterators/base64_from_binary.hpp>
#include <boost/archive/iterators/binary_from_base64.hpp>
#include <boost/archive/iterators/transform_width.hpp>

namespace it = boost::archive::iterators;

namespace {
bool isAlphabet(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}
}  // namespace

namespace Base64 {
std::string encode(const std::vector<std::uint8_t>& data) {
    using Encoder = it::base64_from_binary<it::transform_width<const std::uint8_t*, 6, 8>>;
    std::string out(Encoder(data.data()), Encoder(data.data() + data.size()));
    // One byte over a group of three gives (3 - 1) % 3 = 2 signs, two give 1, none gives 3 % 3 =
    // 0.
    out.append((3 - data.size() % 3) % 3, '=');
    return out;
}

std::optional<std::vector<std::uint8_t>> decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::size_t pad = 0;
    while (pad < 2 && pad < text.size() && text[text.size() - 1 - pad] == '=') ++pad;
    std::string body(text.substr(0, text.size() - pad));
    // Boost's decoder throws on a foreign character. A third "=" stays in the body and is refused
    // here too.
    for (char c : body)
        if (!isAlphabet(c)) return std::nullopt;
    // The decoder reads whole groups; stand-in zero digits fill the padding and are dropped after.
    body.append(pad, 'A');
    using Decoder = it::transform_width<it::binary_from_base64<const char*>, 8, 6>;
    std::vector<std::uint8_t> out(Decoder(body.data()), Decoder(body.data() + body.size()));
    // "TQ==" is decoded as "TQAA" to three bytes; dropping two leaves "M".
    out.resize(out.size() - pad);
    return out;
}
}  // namespace Base64
