#pragma once
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/foundation/NSError.h"
#include "platform/net/CurlTransfer.h"

// A web service's reply from a fuzz input: the first line is the HTTP status
// ("200"), the rest the body; a first line that is no number stands for no
// reply at all (the network failed). Seeds stay readable this way.
inline CurlOutcome httpReplyInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    auto newline = input.find('\n');
    std::string_view status = input.substr(0, newline);
    std::string_view body = newline == std::string_view::npos ? std::string_view() : input.substr(newline + 1);
    long code = 0;
    auto [end, error] = std::from_chars(status.data(), status.data() + status.size(), code);
    CurlOutcome outcome;
    if (error != std::errc() || end != status.data() + status.size())
        outcome.error = NSError::errorWithDomain("NSURLErrorDomain", -1004, "could not connect");
    else
        outcome.reply = CurlReply{code, "https://example.invalid/", std::string(body), {}};
    return outcome;
}
