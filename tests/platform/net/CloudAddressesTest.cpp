/*
 * Checks which addresses the program agrees to reach its cloud services at. One table puts single
 * addresses to isAcceptable; the fixture's tests go through refusal(), which takes its input from
 * DRIVLO_ environment variables, so each step sets variables and asks again. refusal() gives
 * nullopt when the addresses in use pass, and otherwise one sentence that names the setting at
 * fault without its value.
 */
#include <gtest/gtest.h>

#include "platform/net/CloudAddresses.h"
#include "tests/support/TestEnvironment.h"

namespace {
TEST(CloudAddressesTest, HttpsEverywhereAndPlainHttpOnlyOnLoopback) {
    struct Case {
        const char* url;
        bool acceptable;
    } cases[] = {
        {"https://identitytoolkit.googleapis.com", true},
        {"https://drivlo-demo.firebaseio.com/", true},
        {"HTTPS://drivlo-demo.firebaseio.com", true},
        {"http://127.0.0.1:9099/identitytoolkit.googleapis.com", true},
        {"http://127.8.9.10:9000", true},
        {"http://localhost:9000", true},
        {"http://[::1]:9000", true},
        {"http://drivlo-demo.firebaseio.com", false},
        {"http://10.0.0.5:9000", false},
        {"http://127.0.0.1.example.com", false},
        {"http://localhost.example.com", false},
        {"http://[::2]:9000", false},
        {"ftp://127.0.0.1/", false},
        {"127.0.0.1:9000", false},
        {"not an address", false},
    };
    for (const auto& c : cases) EXPECT_EQ(CloudAddresses::isAcceptable(c.url), c.acceptable) << c.url;
}

class CloudAddressRefusalTest : public DrivloTest {};

TEST_F(CloudAddressRefusalTest, TheFirstAddressRefusedIsNamedWithoutItsText) {
    EXPECT_EQ(CloudAddresses::refusal(), std::nullopt) << "the embedded services use no address";
    setenv("DRIVLO_DATABASE_URL", "http://drivlo-demo.firebaseio.com", 1);
    EXPECT_EQ(CloudAddresses::refusal(), std::nullopt) << "nor do they read the hosted ones";

    // From here the same database address counts, because the hosted services would use it. The
    // identity address is plain http too, but on loopback, so it passes and the database's is the
    // first one refused.
    setenv("DRIVLO_CLOUD_BACKEND", "hosted", 1);
    setenv("DRIVLO_IDENTITY_URL", "http://127.0.0.1:9099", 1);
    const auto refused = CloudAddresses::refusal();
    ASSERT_TRUE(refused);
    EXPECT_EQ(*refused,
              "Drivlo refuses the realtime database's address (DRIVLO_DATABASE_URL or database_url): hosted services "
              "are reached over https://, plain http:// only on this machine's loopback.");

    setenv("DRIVLO_DATABASE_URL", "https://drivlo-demo.firebaseio.com", 1);
    EXPECT_EQ(CloudAddresses::refusal(), std::nullopt);
    // With the database's address in order, the check goes on to the mailing list's, which shows
    // that the answer follows the environment at each call.
    setenv("DRIVLO_MAILING_LIST_URL", "http://us9.api.example.com/3.0", 1);
    ASSERT_TRUE(CloudAddresses::refusal());
    EXPECT_NE(CloudAddresses::refusal()->find("mailing list"), std::string::npos);
}
// The mailing list's address is checked as its requests will use it, with
// "{dc}" replaced by the data centre the key names; a refusal says what is wrong.
TEST_F(CloudAddressRefusalTest, TheMailingListAddressIsCheckedWithItsDataCentreInPlace) {
    const std::string key = "0123456789abcdef0123456789abcdef";
    struct Case {
        const char* name;
        const char* url;
        std::string key;
        const char* refusedFor;  // a part of the refusal; nothing: accepted
    } cases[] = {
        {"documented form", "https://{dc}.api.mailchimp.com/3.0", key + "-us9", nullptr},
        {"data centre in the path, on loopback", "http://127.0.0.1:8080/3.0/{dc}/", key + "-us9", nullptr},
        {"no {dc}, no key", "https://us9.api.mailchimp.com/3.0", "", nullptr},
        {"plain http elsewhere", "http://{dc}.api.mailchimp.com/3.0", key + "-us9", "reached over https://"},
        {"key without a data centre", "https://{dc}.api.mailchimp.com/3.0", key,
         "its {dc} stands for the data centre at the end of the key (DRIVLO_MAILING_LIST_KEY or mailing_list_key"},
        {"no key", "https://{dc}.api.mailchimp.com/3.0", "", "its {dc} stands for the data centre"},
        {"data centre that is no host name", "https://{dc}.api.mailchimp.com/3.0", key + "-us9.example.net/",
         "its {dc} stands for the data centre"},
        {"no address at all", "api.mailchimp.com/3.0", "", "is not an https:// address"},
    };
    // DRIVLO_CLOUD_BACKEND is not set in this test, yet refusals are expected: the mailing list's
    // address is checked without the hosted backend being chosen.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setenv("DRIVLO_MAILING_LIST_URL", c.url, 1);
        // The variables belong to the whole process, so a row without a key has to remove the one
        // the row before it left behind.
        if (c.key.empty()) unsetenv("DRIVLO_MAILING_LIST_KEY");
        else setenv("DRIVLO_MAILING_LIST_KEY", c.key.c_str(), 1);
        const auto refused = CloudAddresses::refusal();
        if (!c.refusedFor) {
            EXPECT_EQ(refused, std::nullopt);
            continue;
        }
        ASSERT_TRUE(refused);
        // rfind with position 0 can match only at the very start, which makes this a test of the
        // prefix.
        EXPECT_EQ(refused->rfind("Drivlo refuses the mailing list's address (DRIVLO_MAILING_LIST_URL or mailing_list_url): ", 0), 0u)
            << *refused;
        EXPECT_NE(refused->find(c.refusedFor), std::string::npos) << *refused;
        // The search is for the key without its data centre, so it also finds a key repeated with
        // its "-us9" ending.
        EXPECT_EQ(refused->find(key), std::string::npos) << "the key is not repeated";
        EXPECT_EQ(refused->find("mailchimp"), std::string::npos) << "nor the address";
    }
}
}  // namespace
