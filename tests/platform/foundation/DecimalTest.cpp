#include <gtest/gtest.h>

#include "platform/foundation/Decimal.h"

TEST(Decimal, ReadsAndWritesCanonicalText) {
    struct Case { const char* in; const char* out; };
    for (auto c : std::initializer_list<Case>{
             {"12.50", "12.5"}, {"-3", "-3"}, {"0.000", "0"}, {".5", "0.5"},
             {"1e3", "1000"}, {"123456789012345678.987654321", "123456789012345678.987654321"},
             {" 7 ", "7"}}) {
        auto d = Decimal::fromString(c.in);
        ASSERT_TRUE(d) << c.in;
        EXPECT_EQ(d->stringValue(), c.out) << c.in;
    }
}

TEST(Decimal, RefusesTextWithoutANumber) {
    for (auto bad : {"", "abc", ".", "-", "1,5", "nan", "inf", "1.2.3"})
        EXPECT_FALSE(Decimal::fromString(bad)) << bad;
}

TEST(Decimal, DoublesTakeTheirShortestDecimalForm) {
    EXPECT_EQ(Decimal::fromDouble(0.1)->stringValue(), "0.1");
    EXPECT_EQ(Decimal::fromDouble(1609.344)->stringValue(), "1609.344");
    EXPECT_FALSE(Decimal::fromDouble(std::nan("")));
    EXPECT_EQ((*Decimal::fromString("0.1") + *Decimal::fromString("0.2")).stringValue(), "0.3");
    EXPECT_FALSE(Decimal(1).dividedBy(Decimal(0)));
}
