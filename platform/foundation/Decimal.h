#pragma once
#include <boost/multiprecision/cpp_dec_float.hpp>

#include <compare>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

// A base-10 number for money, distances, odometers and stored coordinates.
// It is never not-a-number: text without a number gives no Decimal at all.
class Decimal {
public:
    using Value = boost::multiprecision::cpp_dec_float_50;

    Decimal() = default;
    Decimal(int v) : v_(v), double_(v) {}
    Decimal(std::int64_t v) : v_(v), double_(exactDouble(v)) {}
    explicit Decimal(Value v) : v_(std::move(v)), double_(kUnknown) {}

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
    const Value& value() const { return v_; }

    Decimal operator+(const Decimal& o) const { return Decimal(Value(v_ + o.v_)); }
    Decimal operator-(const Decimal& o) const { return Decimal(Value(v_ - o.v_)); }
    Decimal operator*(const Decimal& o) const { return Decimal(Value(v_ * o.v_)); }
    // Division by zero gives nothing rather than an infinity.
    std::optional<Decimal> dividedBy(const Decimal& o) const;
    Decimal& operator+=(const Decimal& o) {
        v_ += o.v_;
        double_ = kUnknown;
        doubleNamesValue_ = false;
        return *this;
    }

    bool operator==(const Decimal& o) const { return v_ == o.v_; }
    std::partial_ordering operator<=>(const Decimal& o) const {
        if (v_ < o.v_) return std::partial_ordering::less;
        if (v_ > o.v_) return std::partial_ordering::greater;
        return std::partial_ordering::equivalent;
    }

private:
    // The double of a number read from text or made from an integer is kept:
    // stored coordinates are read by the thousand and turned into doubles, and
    // the library's own conversion formats the number as text first.
    static constexpr double kUnknown = std::numeric_limits<double>::quiet_NaN();
    static double exactDouble(std::int64_t v) {
        constexpr std::int64_t kExact = std::int64_t(1) << 53;
        return v >= -kExact && v <= kExact ? double(v) : kUnknown;
    }
    std::optional<std::string> quickText() const;

    Value v_{0};
    double double_ = 0;  // kUnknown when it has to be worked out from v_
    // The number is exactly the one the kept double's shortest text names
    // (made from that double), so that text needs no check against v_.
    bool doubleNamesValue_ = false;
};

using OptDecimal = std::optional<Decimal>;
