#pragma once
#include <boost/multiprecision/cpp_dec_float.hpp>

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A base-10 number for money, distances, odometers and stored coordinates.
// It is never not-a-number: text without a number gives no Decimal at all.
class Decimal {
public:
    using Value = boost::multiprecision::cpp_dec_float_50;

    Decimal() = default;
    Decimal(int v) : v_(v) {}
    Decimal(std::int64_t v) : v_(v) {}
    explicit Decimal(Value v) : v_(std::move(v)) {}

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
    Decimal& operator+=(const Decimal& o) { v_ += o.v_; return *this; }

    bool operator==(const Decimal& o) const { return v_ == o.v_; }
    std::partial_ordering operator<=>(const Decimal& o) const {
        if (v_ < o.v_) return std::partial_ordering::less;
        if (v_ > o.v_) return std::partial_ordering::greater;
        return std::partial_ordering::equivalent;
    }

private:
    Value v_{0};
};

using OptDecimal = std::optional<Decimal>;
