/*
 * Checks how the current locale is chosen and how locale identifiers are normalised. A locale set
 * in code takes precedence over the environment. With that override cleared, LC_ALL is consulted
 * before LANG, and C or POSIX values map to en_US_POSIX. Because setenv changes the whole process,
 * the fixture records both variables before each test and writes them back afterwards.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NSLocale.h"
#include "tests/support/TestEnvironment.h"

namespace {
// Sets LC_ALL and LANG for one case and puts the previous values back.
class NSLocaleTest : public DrivloTest {
protected:
    void SetUp() override {
        DrivloTest::SetUp();
        for (const char* var : {"LC_ALL", "LANG"}) {
            const char* v = std::getenv(var);
            // The text is copied because a later setenv may invalidate the pointer from getenv. A
            // variable that was unset is kept as nullopt, so it ends up unset again rather than
            // empty. The push order fixes the indexes in TearDown: 0 is LC_ALL, 1 is LANG.
            saved_.push_back(v ? std::optional<std::string>(v) : std::nullopt);
        }
    }
    void TearDown() override {
        restore("LC_ALL", saved_[0]);
        restore("LANG", saved_[1]);
        DrivloTest::TearDown();
    }
    static void restore(const char* var, const std::optional<std::string>& value) {
        if (value) setenv(var, value->c_str(), 1);
        else unsetenv(var);
    }

private:
    std::vector<std::optional<std::string>> saved_;
};
}  // namespace

TEST_F(NSLocaleTest, TestsRunInThePosixLocaleUnlessOneIsSet) {
    // German in the environment has no effect here, since an override is still in place.
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    EXPECT_EQ(NSLocale::currentLocale().identifier(), "en_US_POSIX");
    NSLocale::setCurrentLocale(NSLocale::localeWithLocaleIdentifier("fr_FR"));
    EXPECT_EQ(NSLocale::currentLocale().identifier(), "fr_FR");
}

TEST_F(NSLocaleTest, WithoutAnOverrideTheEnvironmentNamesTheLocale) {
    NSLocale::setCurrentLocale(std::nullopt);
    struct Case {
        std::optional<std::string> lcAll, lang;
        std::string expected;
    };
    const Case cases[] = {
        {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE"},  // LC_ALL wins
        {std::nullopt, "fr_FR.UTF-8", "fr_FR"},
        {"", "fr_FR", "fr_FR"},                    // an empty LC_ALL counts as unset
        {"de_DE@euro", std::nullopt, "de_DE"},
        {"C", "fr_FR", "en_US_POSIX"},
        {"POSIX", std::nullopt, "en_US_POSIX"},
        {"C.UTF-8", std::nullopt, "en_US_POSIX"},
        {std::nullopt, std::nullopt, "en_US_POSIX"},
    };
    for (const Case& c : cases) {
        // Both variables are written for each row, so nothing carries over from the previous one.
        restore("LC_ALL", c.lcAll);
        restore("LANG", c.lang);
        EXPECT_EQ(NSLocale::currentLocale().identifier(), c.expected)
            << c.lcAll.value_or("(unset)") << " / " << c.lang.value_or("(unset)");
    }
}

TEST_F(NSLocaleTest, IdentifiersAreCanonical) {
    EXPECT_EQ(NSLocale::localeWithLocaleIdentifier("de-DE").identifier(), "de_DE");
    EXPECT_EQ(NSLocale::localeWithLocaleIdentifier("en_US_POSIX").identifier(), "en_US_POSIX");
    EXPECT_EQ(NSLocale::localeWithLocaleIdentifier("de_DE"), NSLocale::localeWithLocaleIdentifier("de-DE"));
}
