#include "platform/foundation/Decimal.h"

#include "platform/foundation/DecimalValue.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <type_traits>
#include <vector>

static_assert(std::is_trivially_destructible_v<DecimalValue>, "a Decimal does not destroy its number");

namespace {
const DecimalValue& num(const Decimal& d) { return DecimalAccess::value(d); }
DecimalValue& num(Decimal& d) { return DecimalAccess::value(d); }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Whether the text is [+-]?(digits[.digits?] | .digits)([eE][+-]?1-4 digits)?.
// Stored decimals are read this way by the thousand, so a scan, not a pattern.
bool isPlainNumber(std::string_view s) {
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t digits = 0;
    while (i < s.size() && isDigit(s[i])) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i])) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        size_t exponent = 0;
        while (i < s.size() && isDigit(s[i])) ++i, ++exponent;
        if (exponent == 0 || exponent > 4) return false;
    }
    return i == s.size();
}

// 10^k for |k| <= kMaxPower, each exact in the decimal type.
constexpr int kMaxPower = 40;
const DecimalValue& powerOfTen(int k) {
    static const std::vector<DecimalValue> powers = [] {
        std::vector<DecimalValue> p;
        for (int e = -kMaxPower; e <= kMaxPower; ++e) p.emplace_back("1e" + std::to_string(e));
        return p;
    }();
    return powers[size_t(k + kMaxPower)];
}

// A grammatical text of up to 18 digits (every stored coordinate, distance and
// amount) as a whole number times a power of ten: both factors and their
// product are exact, and far quicker to make than through the library's text
// reader. Nothing for a text it does not cover, which then goes that way.
std::optional<DecimalValue> quickValue(std::string_view s) {
    size_t i = 0;
    bool negative = false;
    if (s[i] == '+' || s[i] == '-') negative = s[i++] == '-';
    std::uint64_t mantissa = 0;
    int digits = 0, scale = 0;
    bool point = false;
    for (; i < s.size(); ++i) {
        char c = s[i];
        if (c == '.') {
            point = true;
            continue;
        }
        if (!isDigit(c)) break;
        if (mantissa == 0 && c == '0') {
            if (point) ++scale;  // leading zeros count for the scale only
            continue;
        }
        if (++digits > 18) return std::nullopt;
        mantissa = mantissa * 10 + std::uint64_t(c - '0');
        if (point) ++scale;
    }
    int exponent = 0;
    if (i < s.size()) {  // an exponent, as the grammar allows
        ++i;
        bool negativeExponent = false;
        if (s[i] == '+' || s[i] == '-') negativeExponent = s[i++] == '-';
        for (; i < s.size(); ++i) exponent = exponent * 10 + (s[i] - '0');
        if (negativeExponent) exponent = -exponent;
    }
    const int power = exponent - scale;
    if (power < -kMaxPower || power > kMaxPower) return std::nullopt;
    DecimalValue value(mantissa);
    if (power) value *= powerOfTen(power);
    if (negative) value = -value;
    return value;
}

// The double nearest to a grammatical text of up to 18 digits, as the library
// gives it (it reads its own exact text of those digits): nearest, and zero
// without a sign.
double textDouble(std::string_view s) {
    if (s.front() == '+') s.remove_prefix(1);
    double d = 0;
    std::from_chars(s.data(), s.data() + s.size(), d);
    return d == 0 ? 0.0 : d;
}
}  // namespace

Decimal::Decimal() { new (value_) DecimalValue(0); }
Decimal::Decimal(int v) : double_(v) { new (value_) DecimalValue(v); }
Decimal::Decimal(std::int64_t v) : double_(exactDouble(v)) { new (value_) DecimalValue(v); }
Decimal::Decimal(const Decimal& o) : double_(o.double_), doubleNamesValue_(o.doubleNamesValue_) {
    new (value_) DecimalValue(num(o));
}

Decimal& Decimal::operator=(const Decimal& o) {
    num(*this) = num(o);
    double_ = o.double_;
    doubleNamesValue_ = o.doubleNamesValue_;
    return *this;
}

Decimal Decimal::operator+(const Decimal& o) const { return DecimalAccess::make(num(*this) + num(o)); }
Decimal Decimal::operator-(const Decimal& o) const { return DecimalAccess::make(num(*this) - num(o)); }
Decimal Decimal::operator*(const Decimal& o) const { return DecimalAccess::make(num(*this) * num(o)); }

Decimal& Decimal::operator+=(const Decimal& o) {
    num(*this) += num(o);
    double_ = kUnknown;
    doubleNamesValue_ = false;
    return *this;
}

bool Decimal::operator==(const Decimal& o) const { return num(*this) == num(o); }

std::partial_ordering Decimal::operator<=>(const Decimal& o) const {
    if (num(*this) < num(o)) return std::partial_ordering::less;
    if (num(*this) > num(o)) return std::partial_ordering::greater;
    return std::partial_ordering::equivalent;
}

std::optional<Decimal> Decimal::fromDouble(double d) {
    if (!std::isfinite(d)) return std::nullopt;
    // The same coordinates come in more than once (a fix's end of trip, then
    // its route point): the last few decimals made are kept, by the double's bits.
    struct Made {
        std::uint64_t bits;
        Decimal decimal;
    };
    constexpr std::size_t kKept = 4;
    thread_local std::vector<Made> made;
    thread_local std::size_t next = 0;
    const auto bits = std::bit_cast<std::uint64_t>(d);
    for (const auto& known : made)
        if (known.bits == bits) return known.decimal;
    auto keep = [&](const std::optional<Decimal>& decimal) {
        if (!decimal) return decimal;
        if (made.size() < kKept) made.push_back({bits, *decimal});
        else made[next] = {bits, *decimal};
        next = (next + 1) % kKept;
        return decimal;
    };
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d);
    if (ec != std::errc()) return std::nullopt;
    const std::string_view text(buf, std::size_t(end - buf));
    // The shortest text is always grammatical and reads back as `d` itself,
    // so it needs neither the text checks nor reading back (a live step makes
    // several of these); what the quick reader does not cover goes the long way.
    if (auto quick = quickValue(text)) {
        Decimal decimal = DecimalAccess::make(*quick);
        decimal.double_ = d == 0 ? 0.0 : d;
        decimal.doubleNamesValue_ = true;
        return keep(decimal);
    }
    return keep(fromString(text));
}

std::optional<Decimal> Decimal::fromString(std::string_view text) {
    auto first = text.find_first_not_of(" \t\n");
    if (first == std::string_view::npos) return std::nullopt;
    std::string s(text.substr(first, text.find_last_not_of(" \t\n") - first + 1));
    if (!isPlainNumber(s)) return std::nullopt;
    if (auto quick = quickValue(s)) {
        Decimal d = DecimalAccess::make(*quick);
        d.double_ = textDouble(s);
        return d;
    }
    try {
        return DecimalAccess::make(DecimalValue(s));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::string Decimal::stringValue() const {
    if (auto quick = quickText()) return *quick;
    std::string s = num(*this).str(0, std::ios_base::fixed);
    if (auto dot = s.find('.'); dot != std::string::npos) {
        while (!s.empty() && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
    }
    if (s == "-0" || s.empty()) s = "0";
    return s;
}

// The library's text is slow to make (a stored coordinate is written every few
// seconds while a trip is recorded). The kept double's shortest text is the
// canonical text whenever it names exactly this number.
std::optional<std::string> Decimal::quickText() const {
    const double magnitude = std::fabs(double_);
    if (!(magnitude == 0 || (magnitude >= 1e-12 && magnitude < 1e15))) return std::nullopt;
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, double_ == 0 ? 0.0 : double_, std::chars_format::fixed);
    if (ec != std::errc()) return std::nullopt;
    std::string_view text(buf, std::size_t(end - buf));
    if (doubleNamesValue_) return std::string(text);
    auto exact = quickValue(text);
    if (!exact || *exact != num(*this)) return std::nullopt;
    return std::string(text);
}

double Decimal::doubleValue() const { return std::isnan(double_) ? num(*this).convert_to<double>() : double_; }

// Within the float's normal range the library makes a float from its double,
// which is the kept one when known (outside it, it clamps).
float Decimal::floatValue() const {
    const double magnitude = std::fabs(double_);
    if (magnitude == 0 || (magnitude >= std::numeric_limits<float>::min() && magnitude <= std::numeric_limits<float>::max()))
        return static_cast<float>(double_);
    return num(*this).convert_to<float>();
}

std::int64_t Decimal::integerValue() const { return num(*this).convert_to<std::int64_t>(); }

std::optional<Decimal> Decimal::dividedBy(const Decimal& o) const {
    if (num(o) == 0) return std::nullopt;
    return DecimalAccess::make(num(*this) / num(o));
}
