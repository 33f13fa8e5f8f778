#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "platform/net/CurlTransfer.h"
#include "tests/support/LoopbackDatabase.h"
#include "tests/support/LoopbackServer.h"

namespace {
using ::testing::HasSubstr;
using ::testing::Not;

const std::string kEmail = "driver@drivlo.example";

struct Outcome {
    int status = -1;
    std::string output;  // standard output and error
};

// The application's main job as the README's hosted configuration runs it:
// the identity and token services of the authentication emulator (started by
// tools/auth-emulator/run-with-emulator.sh) and this test's own database on
// loopback, each run in a container of its own.
class HostedMainJobTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* url = std::getenv("DRIVLO_AUTH_EMULATOR_URL");
        if (!url || !*url) GTEST_SKIP() << "run through tools/auth-emulator/run-with-emulator.sh";
        emulator_ = url;
        std::string folder = (std::filesystem::temp_directory_path() / "drivlo-hosted-XXXXXX").string();
        ASSERT_NE(mkdtemp(folder.data()), nullptr);
        scratch_ = folder;
        setenv("XDG_CONFIG_HOME", (scratch_ / "config").c_str(), 1);
        setenv("DRIVLO_CLOUD_BACKEND", "hosted", 1);
        setenv("DRIVLO_FIREBASE_API_KEY", "emulator-key", 1);
        setenv("DRIVLO_IDENTITY_URL", (emulator_ + "/identitytoolkit.googleapis.com").c_str(), 1);
        setenv("DRIVLO_SECURETOKEN_URL", (emulator_ + "/securetoken.googleapis.com").c_str(), 1);
    }
    void TearDown() override {
        std::error_code ec;
        if (!scratch_.empty()) std::filesystem::remove_all(scratch_, ec);
    }

    // The main job (the sample drive) on the fresh container `name`, with a
    // database of its own (a loopback server lives a minute at most).
    Outcome launch(const std::string& name, const char* databaseURL = nullptr, bool freshDatabase = true) {
        if (freshDatabase) database_ = std::make_unique<LoopbackDatabase>();
        setenv("DRIVLO_DATABASE_URL", databaseURL ? databaseURL : database_->baseURL().c_str(), 1);
        setenv("DRIVLO_HOME", (scratch_ / name).c_str(), 1);
        Outcome result;
        FILE* pipe = ::popen((std::string("'") + DRIVLO_BINARY + "' 2>&1").c_str(), "r");
        if (!pipe) return result;
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) result.output.append(buffer, n);
        const int status = ::pclose(pipe);
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return result;
    }

    // The emulator's accounts of its project, as its administrator lists them.
    nlohmann::json emulatorAccounts() const {
        CurlRequest request;
        request.method = "POST";
        request.url = emulator_ + "/identitytoolkit.googleapis.com/v1/projects/demo-drivlo/accounts:query";
        request.headers = {"Content-Type: application/json", "Authorization: Bearer owner"};
        request.body = "{}";
        auto outcome = performCurlRequest(request);
        if (!outcome.reply || outcome.reply->statusCode != 200) return nlohmann::json::array();
        auto reply = nlohmann::json::parse(outcome.reply->body, nullptr, false);
        return reply.is_object() && reply.contains("userInfo") ? reply["userInfo"] : nlohmann::json::array();
    }

    std::string emulator_;
    std::filesystem::path scratch_;
    std::unique_ptr<LoopbackDatabase> database_;
};

TEST_F(HostedMainJobTest, ANewContainerSignsUpThroughTheLoginScreenAndTheNextSignsTheSameUserIn) {
    const auto first = launch("first");
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_THAT(first.output, HasSubstr("Screen: Login"));
    EXPECT_THAT(first.output, HasSubstr("Signed up as " + kEmail));
    EXPECT_THAT(first.output, HasSubstr("Screen: Home"));
    EXPECT_THAT(first.output, HasSubstr("2 trips recorded:"));

    std::string uid;
    for (const auto& account : emulatorAccounts())
        if (account.value("email", "") == kEmail) uid = account.value("localId", "");
    ASSERT_FALSE(uid.empty()) << "the emulator lists the new account";
    const auto record = database_->tree()["user_records"][uid];
    ASSERT_TRUE(record.is_object()) << database_->tree().dump();
    EXPECT_EQ(record.value("email", ""), kEmail);
    EXPECT_EQ(record.value("name", ""), "Dana") << "the name typed at the login screen";
    EXPECT_EQ(record.value("uid", ""), uid);

    const auto second = launch("second");
    ASSERT_EQ(second.status, 0) << second.output;
    EXPECT_THAT(second.output, HasSubstr("On screen: Warning: The email you have entered already exists"));
    EXPECT_THAT(second.output, HasSubstr("Signed in as " + kEmail));
    EXPECT_THAT(second.output, Not(HasSubstr("Signed up as")));
    EXPECT_THAT(second.output, HasSubstr("Screen: Home"));
    EXPECT_EQ(emulatorAccounts().size(), 1u) << "the same user, no second account";
}

// The usage push after the last trip is still on its way when the replay
// ends: the command waits for it, so the hosted record and the yearly table
// hold both trips, as the trip list does.
TEST_F(HostedMainJobTest, TheLastTripsPushLandsBeforeTheCommandEnds) {
    const auto run = launch("pushes");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_THAT(run.output, HasSubstr("2 trips recorded:"));
    EXPECT_THAT(run.output, Not(HasSubstr("cloud database")));
    double listed = 0;
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("  Distance:  ", 0) == 0) listed += std::stod(line.substr(13));
    ASSERT_GT(listed, 10);

    std::string uid;
    for (const auto& account : emulatorAccounts())
        if (account.value("email", "") == kEmail) uid = account.value("localId", "");
    ASSERT_FALSE(uid.empty());
    const auto tree = database_->tree();
    const auto years = tree["user_annual_mileage"][uid];
    ASSERT_TRUE(years.is_object() && years.size() == 1) << tree.dump();
    const auto year = years.begin().value();
    // Each trip is listed to a tenth of a mile.
    EXPECT_NEAR(std::stod(year.value("total_miles", "0")), listed, 0.1) << year.dump();
    const auto record = tree["user_records"][uid];
    EXPECT_NEAR(std::stod(record.value("current_year_miles", "0")), listed, 0.1) << record.dump();
}

TEST_F(HostedMainJobTest, AServiceThatCannotBeReachedEndsTheRunWithItsReason) {
    // A closed port on loopback: the identity service answers nothing but a refused connection.
    LoopbackDatabase closed;
    const std::string unreachable = closed.baseURL();
    closed.server().stop();
    setenv("DRIVLO_IDENTITY_URL", unreachable.c_str(), 1);
    const auto run = launch("unreachable");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_THAT(run.output, HasSubstr("Signing up " + kEmail + " failed: Warning: Network error"));
}

TEST_F(HostedMainJobTest, ADatabaseThatDoesNotAnswerTheOnboardingReadGetsTheDefaultPages) {
    // Set up before the launch: the read of the onboarding configuration is held unanswered.
    database_ = std::make_unique<LoopbackDatabase>();
    database_->server().hold("/onboarding_config_table.json");
    const auto run = launch("silent", database_->baseURL().c_str(), false);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_THAT(run.output, HasSubstr("Screen: Welcome"));
    EXPECT_THAT(run.output, HasSubstr("Screen: Login"));
    // Signed up, or signed in where an earlier case of the same emulator made the account.
    EXPECT_THAT(run.output, ::testing::ContainsRegex("Signed (up|in) as " + kEmail));
    EXPECT_THAT(run.output, HasSubstr("Screen: Home"));
    database_->server().release();  // answered while the database still stands
}

TEST_F(HostedMainJobTest, ASignUpTheIdentityServiceRefusesIsReportedWithItsError) {
    LoopbackServer identity;
    identity.setHandler([](const LoopbackServer::Request&, int& status, std::string& body) {
        status = 500;
        body = R"({"error": {"code": 500, "message": "INTERNAL_ERROR"}})";
    });
    setenv("DRIVLO_IDENTITY_URL", identity.baseURL().c_str(), 1);
    const auto run = launch("refusing");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_THAT(run.output,
                HasSubstr("Signing up " + kEmail + " failed: the authentication service refused it: INTERNAL_ERROR"));
    EXPECT_THAT(run.output, Not(HasSubstr("did not answer")));
}

TEST_F(HostedMainJobTest, APlainHttpAddressOffLoopbackIsRefusedAtStartUp) {
    const auto run = launch("refused", "http://drivlo-test.example.com");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output,
              "Drivlo refuses the realtime database's address (DRIVLO_DATABASE_URL or database_url): hosted services "
              "are reached over https://, plain http:// only on this machine's loopback.\n");
    EXPECT_FALSE(std::filesystem::exists(scratch_ / "refused")) << "nothing was started";
}
}  // namespace
