#pragma once
#include <bit>
#include <cstdint>
#include <string>

#include "platform/foundation/StringFormat.h"

// A number's text in a fixed format ("%0.1f", or "%@ %0.2f" after a leading
// text such as the currency symbol), written again only when the number or
// the leading text changes: the live step shows the same amounts every ten
// seconds.
class KeptNumberText {
public:
    explicit KeptNumberText(std::string format)
        : format_(std::move(format)), withLeading_(format_.find("%@") != std::string::npos) {}

    const std::string& text(double value) { return text(std::string(), value); }
    const std::string& text(const std::string& leading, double value) {
        // Compared bit for bit: -0.0 and 0.0 are written differently.
        const auto bits = std::bit_cast<std::uint64_t>(value);
        if (!made_ || bits != bits_ || leading != leading_) {
            text_ = withLeading_ ? stringWithFormat(format_, leading, value) : stringWithFormat(format_, value);
            leading_ = leading;
            bits_ = bits;
            made_ = true;
        }
        return text_;
    }

private:
    std::string format_;
    bool withLeading_;
    std::string leading_;
    std::uint64_t bits_ = 0;
    bool made_ = false;
    std::string text_;
};
