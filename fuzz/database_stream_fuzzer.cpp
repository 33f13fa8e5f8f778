// The hosted realtime database's event stream as a watch reads it, the bytes
// arriving in pieces. Whatever arrives, the value kept is one the database
// could hold: no null, no empty node, no deeper than the database nests.
//
// The first byte says where the first piece is cut. A line ": x<N>" (a
// comment to the reader, taken out here) feeds what follows it, up to the
// next such line, N times, each time a piece of its own with every "@" made
// the time's number: small inputs stand for long streams (a path of 30,000
// keys, a value of megabytes and then thousands of patches, 200,000 puts).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cloud/DatabaseEventStream.h"

namespace {
// As much as one input may stand for.
constexpr std::size_t kMostBytes = 64u << 20;
constexpr std::size_t kMostTimes = 1000000;

std::size_t depthOf(const nlohmann::json& node) {
    std::size_t deepest = 0;
    if (node.is_structured())
        for (const auto& child : node) deepest = std::max(deepest, 1 + depthOf(child));
    return deepest;
}

bool holdsNothingAnywhere(const nlohmann::json& node) {
    if (node.is_null() || (node.is_object() && node.empty())) return true;
    if (node.is_object())
        for (const auto& [key, child] : node.items())
            if (holdsNothingAnywhere(child)) return true;
    return false;
}

struct Run {
    std::string_view text;
    std::size_t times = 1;
};

// The input's runs: the text before the first ": x<N>" line once, each later one N times.
std::vector<Run> runsOf(std::string_view bytes) {
    std::vector<Run> runs{{bytes, 1}};
    const std::string_view mark = "\n: x";
    for (std::size_t at; (at = runs.back().text.find(mark)) != std::string_view::npos;) {
        auto& last = runs.back();
        const auto rest = last.text.substr(at + mark.size());
        const auto end = rest.find('\n');
        if (end == std::string_view::npos) break;
        std::size_t times = 0;
        for (const char digit : rest.substr(0, end)) {
            if (digit < '0' || digit > '9') break;
            times = std::min(kMostTimes, times * 10 + static_cast<std::size_t>(digit - '0'));
        }
        last.text = last.text.substr(0, at);
        runs.push_back({rest.substr(end + 1), times});
    }
    return runs;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    const auto runs = runsOf(bytes);
    DatabaseEventStream stream;
    std::size_t fed = 0;
    bool ended = false;
    for (std::size_t r = 0; r < runs.size() && !ended; ++r) {
        const auto& run = runs[r];
        for (std::size_t time = 0; time < run.times && !ended; ++time) {
            std::string piece(run.text);
            for (std::size_t at; (at = piece.find('@')) != std::string::npos;) piece.replace(at, 1, std::to_string(time));
            if ((fed += piece.size()) > kMostBytes) return 0;
            if (r == 0) {
                const std::size_t cut = piece.empty() ? 0 : data[0] % (piece.size() + 1);
                ended = stream.feed(std::string_view(piece).substr(0, cut)).ended.has_value() ||
                        stream.feed(std::string_view(piece).substr(cut)).ended.has_value();
            } else {
                ended = stream.feed(piece).ended.has_value();
            }
        }
    }
    if (stream.value() && holdsNothingAnywhere(*stream.value())) std::abort();
    if (stream.value() && depthOf(*stream.value()) > DatabaseEventStream::kMaximumDepth) std::abort();
    return 0;
}
