#include "platform/foundation/Decimal.h"

#include <charconv>
#include <cmath>
#include <regex>

std::optional<Decimal> Decimal::fromDouble(double d) {
    if (!std::isfinite(d)) return std::nullopt;
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d);
    if (ec != std::errc()) return std::nullopt;
    return fromString(std::string_view(buf, end - buf));
}

std::optional<Decimal> Decimal::fromString(std::string_view text) {
    static const std::regex number(R"([+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d{1,4})?)");
    auto first = text.find_first_not_of(" \t\n");
    if (first == std::string_view::npos) return std::nullopt;
    std::string s(text.substr(first, text.find_last_not_of(" \t\n") - first + 1));
    if (!std::regex_match(s, number)) return std::nullopt;
    try {
        return Decimal(Value(s));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::string Decimal::stringValue() const {
    std::string s = v_.str(0, std::ios_base::fixed);
    if (auto dot = s.find('.'); dot != std::string::npos) {
        while (!s.empty() && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
    }
    if (s == "-0" || s.empty()) s = "0";
    return s;
}

double Decimal::doubleValue() const { return v_.convert_to<double>(); }

float Decimal::floatValue() const { return v_.convert_to<float>(); }

std::int64_t Decimal::integerValue() const { return v_.convert_to<std::int64_t>(); }

std::optional<Decimal> Decimal::dividedBy(const Decimal& o) const {
    if (o.v_ == 0) return std::nullopt;
    return Decimal(Value(v_ / o.v_));
}
