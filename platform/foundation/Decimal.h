#pragma once
#include <compare>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

// A base-10 number for money, distances, odometers and stored coordinates.
// It is never not-a-number: text without a number gives no Decimal at all.
//
// The number itself is the decimal library's, kept in place but out of this
// header: the library's header is the heaviest the project has, and hundreds
// of files use a Decimal. DecimalValue.h gives the library's number to the
// few that need it.
class Decimal {
public:
    Decimal();
    Decimal(int v);
    Decimal(std::int64_t v);
    Decimal(const Decimal& o);
    Decimal& operator=(const Decimal& o);
    ~Decimal() = default;  // the library's number has nothing to free

    // The shortest decimal text that reads back as the same double, so 0.1
    // becomes exactly 0.1. Infinite or NaN doubles give nothing.
    static std::optional<Decimal> fromDouble(double d);
    // Plain decimal text with an optional sign, digits, "." and exponent, in the
    // "." notation whatever the user's locale. Anything else gives nothing.
    static std::optional<Decimal> fromString(std::string_view text);
    static Decimal zero() { return Decimal(); }

    // Canonical text: no exponent, no trailing zeros after the point ("12.5", "-3", "0").
    std::string stringValue() const;
    double doubleValue() const;
    float floatValue() const;
    std::int64_t integerValue() const;

    Decimal operator+(const Decimal& o) const;
    Decimal operator-(const Decimal& o) const;
    Decimal operator*(const Decimal& o) const;
    // Division by zero gives nothing rather than an infinity.
    std::optional<Decimal> dividedBy(const Decimal& o) const;
    Decimal& operator+=(const Decimal& o);

    bool operator==(const Decimal& o) const;
    std::partial_ordering operator<=>(const Decimal& o) const;

private:
    friend struct DecimalAccess;
    // For DecimalAccess, which puts the number in itself.
    struct Unset {};
    explicit Decimal(Unset) {}

    // The double of a number read from text or made from an integer is kept:
    // stored coordinates are read by the thousand and turned into doubles, and
    // the library's own conversion formats the number as text first.
    static constexpr double kUnknown = std::numeric_limits<double>::quiet_NaN();
    static double exactDouble(std::int64_t v) {
        constexpr std::int64_t kExact = std::int64_t(1) << 53;
        return v >= -kExact && v <= kExact ? double(v) : kUnknown;
    }
    std::optional<std::string> quickText() const;

    // The library's number: 56 bytes (checked where it is defined).
    alignas(8) std::byte value_[56];
    double double_ = 0;  // kUnknown when it has to be worked out from the number
    // The number is exactly the one the kept double's shortest text names
    // (made from that double), so that text needs no check against the number.
    bool doubleNamesValue_ = false;
};

using OptDecimal = std::optional<Decimal>;
