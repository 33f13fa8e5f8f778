/*
 * Checks how the unit setting steers the conversion of meters to the display unit and back. The
 * setting is shared state read at conversion time, so each case writes it first and then converts.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "store/AppSettingManager.h"
#include "store/ZVMetricConvertor.h"
#include "tests/support/TestEnvironment.h"

namespace {
class ZVMetricConvertorTest : public DrivloTest {};
}  // namespace

TEST_F(ZVMetricConvertorTest, TheUnitSettingPicksKilometresOnlyForExactlyKm) {
    struct Case {
        std::optional<std::string> unit;  // nothing: the setting was never written
        double converted;                 // getMetersConverted(1609.344)
        double meters;                    // getMetersConvertedFromMiles(1.0)
    };
    // The unset case has to stay first. It writes nothing, so after any other case it would see
    // that case's unit.
    const Case cases[] = {
        {std::nullopt, 1.0, 1609.344},  // the default unit is "mi"
        {"mi", 1.0, 1609.344},
        {"Km", 1.609344, 1000},
        // Values the application never writes read as the default unit.
        {"km", 1.0, 1609.344},
        {"MI", 1.0, 1609.344},
        {"", 1.0, 1609.344},
        {"lightyears", 1.0, 1609.344},
    };
    for (const Case& c : cases) {
        if (c.unit) AppSettingManager::setAppUnitString(*c.unit);
        SCOPED_TRACE(c.unit.value_or("(unset)"));
        // 1609.344 meters are one mile, or 1.609344 kilometres.
        EXPECT_DOUBLE_EQ(ZVMetricConvertor::getMetersConverted(1609.344), c.converted);
        EXPECT_DOUBLE_EQ(ZVMetricConvertor::getMetersConvertedFromMiles(1.0), c.meters);
        // Miles and kilometres themselves ignore the setting.
        EXPECT_DOUBLE_EQ(ZVMetricConvertor::getMiles(16093.44), 10.0);
        EXPECT_DOUBLE_EQ(ZVMetricConvertor::getKilometre(16093.44), 16.09344);
    }
}

TEST_F(ZVMetricConvertorTest, ConversionsGoBothWays) {
    for (const char* unit : {"mi", "Km"}) {
        AppSettingManager::setAppUnitString(unit);
        // Converting there and back must return the starting value in either unit. The tolerance
        // grows with the distance, from 1e-9 at zero to about 0.01 meters at 1e7.
        for (double meters : {0.0, 1.0, 12345.678, 1e7})
            EXPECT_NEAR(ZVMetricConvertor::getMetersConvertedFromMiles(ZVMetricConvertor::getMetersConverted(meters)),
                        meters, 1e-9 * (1 + meters))
                << unit << " " << meters;
    }
}
