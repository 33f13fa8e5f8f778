#pragma once
#include <boost/multiprecision/cpp_dec_float.hpp>

#include <new>

#include "platform/foundation/Decimal.h"

// The decimal library's number behind a Decimal, for the decimal code itself
// and the tests that compare it with the library's own reading.
using DecimalValue = boost::multiprecision::cpp_dec_float_50;

struct DecimalAccess {
    static_assert(sizeof(DecimalValue) == sizeof(Decimal::value_) && alignof(DecimalValue) <= 8,
                  "a Decimal keeps the library's number in place");

    static const DecimalValue& value(const Decimal& d) {
        return *std::launder(reinterpret_cast<const DecimalValue*>(d.value_));
    }
    static DecimalValue& value(Decimal& d) { return *std::launder(reinterpret_cast<DecimalValue*>(d.value_)); }
    // A Decimal of the library's number, with no double kept.
    static Decimal make(const DecimalValue& v) {
        Decimal d{Decimal::Unset{}};
        new (d.value_) DecimalValue(v);
        d.double_ = Decimal::kUnknown;
        return d;
    }
};
