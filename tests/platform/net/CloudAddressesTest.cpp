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

    setenv("DRIVLO_CLOUD_BACKEND", "hosted", 1);
    setenv("DRIVLO_IDENTITY_URL", "http://127.0.0.1:9099", 1);
    const auto refused = CloudAddresses::refusal();
    ASSERT_TRUE(refused);
    EXPECT_EQ(*refused,
              "Drivlo refuses the realtime database's address (DRIVLO_DATABASE_URL or database_url): hosted services "
              "are reached over https://, plain http:// only on this machine's loopback.");

    setenv("DRIVLO_DATABASE_URL", "https://drivlo-demo.firebaseio.com", 1);
    EXPECT_EQ(CloudAddresses::refusal(), std::nullopt);
    setenv("DRIVLO_MAILING_LIST_URL", "http://us9.api.example.com/3.0", 1);
    ASSERT_TRUE(CloudAddresses::refusal());
    EXPECT_NE(CloudAddresses::refusal()->find("mailing list"), std::string::npos);
}
}  // namespace
