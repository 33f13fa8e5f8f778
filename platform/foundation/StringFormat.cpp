#include "platform/foundation/StringFormat.h"

#include <clocale>
#include <locale.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include <unicode/utf8.h>

namespace {
// Wider fields than this are not a real format; they are written out as text.
constexpr int kMaxField = 4096;

// snprintf under a fixed "C" locale for this thread, so the user's locale
// never turns the decimal point into a comma.
class CLocaleScope {
public:
    CLocaleScope() : previous_(cLocale() ? uselocale(cLocale()) : nullptr) {}
    ~CLocaleScope() {
        if (previous_) uselocale(previous_);
    }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    static locale_t cLocale() {
        static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
        return c;
    }
    locale_t previous_;
};

struct Spec {
    std::string flags;  // any of "-+ #0"
    int width = -1;
    int precision = -1;
    char conversion = 0;
};

std::string plainNumber(std::int64_t v) { return std::to_string(v); }

// The shortest text that reads back as the same double: 2.5 -> "2.5", 3.0 -> "3".
std::string plainNumber(double v) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::string();
}

std::string plainText(const FormatArg& arg) {
    if (auto s = std::get_if<std::string>(&arg)) return *s;
    if (auto i = std::get_if<std::int64_t>(&arg)) return plainNumber(*i);
    return plainNumber(std::get<double>(arg));
}

// Truncates towards zero like a C cast, but without the undefined cases.
std::int64_t truncated(double d) {
    if (std::isnan(d)) return 0;
    if (d >= 9223372036854775807.0) return std::numeric_limits<std::int64_t>::max();
    if (d <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(d);
}

template <class T>
std::string cFormat(const Spec& spec, const char* length, char conversion, T value) {
    std::string fmt = "%" + spec.flags;
    if (spec.width >= 0) fmt += std::to_string(spec.width);
    if (spec.precision >= 0) fmt += "." + std::to_string(spec.precision);
    fmt += length;
    fmt += conversion;
    // Amounts and distances fit the buffer: written once, not measured first.
    char buf[128];
    int n = std::snprintf(buf, sizeof buf, fmt.c_str(), value);
    if (n <= 0) return std::string();
    if (static_cast<std::size_t>(n) < sizeof buf) return std::string(buf, static_cast<std::size_t>(n));
    std::string out(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(out.data(), out.size(), fmt.c_str(), value);
    out.resize(static_cast<std::size_t>(n));
    return out;
}

std::string utf8Of(std::int64_t code) {
    if (code <= 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::string();
    char buf[U8_MAX_LENGTH];
    std::size_t length = 0;
    U8_APPEND_UNSAFE(buf, length, static_cast<UChar32>(code));
    return std::string(buf, length);
}

std::string padded(const Spec& spec, std::string text) {
    if (spec.width > 0 && text.size() < static_cast<std::size_t>(spec.width)) {
        std::string fill(static_cast<std::size_t>(spec.width) - text.size(), ' ');
        text = spec.flags.find('-') != std::string::npos ? text + fill : fill + text;
    }
    return text;
}

// A number argument to an integer conversion (a double is cut toward zero).
std::int64_t integerOf(const FormatArg& arg) {
    return std::holds_alternative<double>(arg) ? truncated(std::get<double>(arg)) : std::get<std::int64_t>(arg);
}

std::string convert(const Spec& spec, const FormatArg& arg) {
    // Text given to a number conversion is written as it stands rather than guessed at.
    if (std::holds_alternative<std::string>(arg) && spec.conversion != '@' && spec.conversion != 's')
        return padded(spec, std::get<std::string>(arg));
    switch (spec.conversion) {
        case '@':
        case 's':
            return padded(spec, plainText(arg));
        case 'd':
        case 'i':
            // Always 64 bits wide: "%d" with a large count must not wrap.
            return cFormat(spec, "ll", 'd', static_cast<long long>(integerOf(arg)));
        case 'c':
        case 'C':
            // A character by its code: written as UTF-8 (nothing for no character).
            return padded(spec, utf8Of(integerOf(arg)));
        case 'u':
        case 'o':
        case 'x':
        case 'X':
            return cFormat(spec, "ll", spec.conversion, static_cast<unsigned long long>(integerOf(arg)));
        default: {  // 'f', 'F', 'e', 'E', 'g', 'G', 'a', 'A'
            double v = std::holds_alternative<double>(arg) ? std::get<double>(arg)
                                                           : static_cast<double>(std::get<std::int64_t>(arg));
            return cFormat(spec, "", spec.conversion, v);
        }
    }
}

bool readNumber(std::string_view format, std::size_t& i, int& out) {
    out = 0;
    while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
        out = out * 10 + (format[i] - '0');
        if (out > kMaxField) return false;
        ++i;
    }
    return true;
}

// Parses the conversion starting just after a '%'; on success `i` is past it.
bool parseSpec(std::string_view format, std::size_t& i, Spec& spec) {
    for (; i < format.size(); ++i) {
        char c = format[i];
        if (c == '-' || c == '+' || c == ' ' || c == '#' || c == '0') {
            if (spec.flags.find(c) == std::string::npos) spec.flags += c;
        } else if (c != '\'') {  // digit grouping would depend on the locale
            break;
        }
    }
    const std::size_t widthStart = i;
    if (!readNumber(format, i, spec.width)) return false;
    if (i == widthStart) spec.width = -1;
    if (i < format.size() && format[i] == '.') {
        ++i;
        if (!readNumber(format, i, spec.precision)) return false;
    }
    while (i < format.size() && std::string_view("hlqLzjt").find(format[i]) != std::string_view::npos) ++i;
    if (i >= format.size()) return false;
    char c = format[i];
    if (std::string_view("@sdiuoxXfFeEgGaAcC%").find(c) == std::string_view::npos) return false;
    spec.conversion = c;
    ++i;
    return true;
}
}  // namespace

std::string formatWithArgs(std::string_view format, const std::vector<FormatArg>& args) {
    CLocaleScope cLocale;
    std::string out;
    out.reserve(format.size() + 16);
    std::size_t next = 0;
    std::size_t i = 0;
    while (i < format.size()) {
        char c = format[i];
        if (c != '%') {
            out += c;
            ++i;
            continue;
        }
        std::size_t start = i++;
        Spec spec;
        if (!parseSpec(format, i, spec)) {
            // Not a conversion we know: keep the text as written, take no argument.
            out += '%';
            i = start + 1;
            continue;
        }
        if (spec.conversion == '%') {
            out += '%';
            continue;
        }
        // A missing argument writes nothing.
        if (next < args.size()) out += convert(spec, args[next]);
        ++next;
    }
    return out;
}
