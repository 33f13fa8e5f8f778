/*
 * Drives the database client through its REST backend against a loopback server that keeps a JSON
 * tree. The helpers turn the asynchronous calls into plain results: they issue one call, wait
 * until the client is idle and return what the callback got. Tests then compare that with the
 * server's side, namely its tree, the writes it accepted and the requests it received.
 */
#include <gtest/gtest.h>

#include "platform/cloud/FIRAuth.h"
#include "platform/cloud/FIRDatabase.h"
#include "platform/cloud/RestDatabaseBackend.h"
#include "platform/foundation/RunLoop.h"
#include "tests/support/LoopbackDatabase.h"
#include "tests/support/TestEnvironment.h"

namespace {
// The database client over REST against a loopback server that keeps a JSON tree.
class RestDatabaseTest : public DrivloTest {
protected:
    // The server is a member, so it is already built and its address known when the backend is
    // made here.
    void SetUp() override {
        DrivloTest::SetUp();
        FIRDatabase::useBackend(std::make_unique<RestDatabaseBackend>(server_.baseURL()));
    }
    static FIRDatabase& db() { return FIRDatabase::database(); }
    // Reads `path` and gives back what the read answered: the value, "<none>" or "cancel: <error>".
    static std::string read(const std::string& path) {
        // Stays in place if neither callback runs, so silence cannot pass for an empty value. A
        // value is shown as JSON text, so a string keeps its quotes: "5", not 5.
        std::string seen = "<no answer>";
        db().observeSingleEvent(
            path, [&](const FIRDatabase::Snapshot& s) { seen = s ? s->dump() : "<none>"; },
            [&](const std::string& e) { seen = "cancel: " + e; });
        db().waitUntilIdle();
        return seen;
    }
    static std::shared_ptr<NSError> write(const nlohmann::json& pathValues) {
        // A null error means success, so the outcome starts as an error that a write without an
        // answer would leave behind.
        std::shared_ptr<NSError> outcome = NSError::errorWithDomain("test", -1, "no answer");
        db().updateChildValues(pathValues, [&](std::shared_ptr<NSError> e) { outcome = e; });
        db().waitUntilIdle();
        return outcome;
    }
    LoopbackDatabase server_;
};

TEST_F(RestDatabaseTest, MultiPathWritesReplaceNodesAndReadsSeeThem) {
    EXPECT_EQ(write({{"/user_records/u1", {{"a", "1"}, {"b", "2"}}}, {"/other/x", "5"}}), nullptr);
    EXPECT_EQ(write({{"/user_records/u1", {{"a", "3"}}}}), nullptr);
    EXPECT_EQ(read("user_records/u1"), R"({"a":"3"})");
    EXPECT_EQ(read("other/x"), R"("5")");
    EXPECT_EQ(read("user_records/u2"), "<none>");

    // An update at a node replaces the listed children and keeps the others.
    db().updateChildValues("user_annual_mileage/u1", {{"2023", {{"total_miles", "1.00"}}}});
    // Had this replaced u1 whole, as the multi-path form does with its nodes, 2023 would be gone.
    db().updateChildValues("user_annual_mileage/u1", {{"2024", {{"total_miles", "2.00"}}}});
    db().waitUntilIdle();
    EXPECT_EQ(server_.tree()["user_annual_mileage"]["u1"],
              nlohmann::json({{"2023", {{"total_miles", "1.00"}}}, {"2024", {{"total_miles", "2.00"}}}}));
}

TEST_F(RestDatabaseTest, RequestsCarryTheSignedInUsersTokenAndARefusalCancels) {
    server_.requireToken("token-1");
    EXPECT_EQ(read("user_records/u1"), "cancel: Permission denied") << "nobody signed in: no token";
    auto error = write({{"/user_records/u1", {{"a", "1"}}}});
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->code(), FIRDatabaseErrorPermissionDenied);
    // The refused write must not have been applied or recorded by the server.
    EXPECT_TRUE(server_.writes().empty());
}

TEST_F(RestDatabaseTest, WritesLandInTheOrderTheyWereMade) {
    // Twenty writes to the same node are issued without waiting in between, so any reordering
    // would show in the server's record.
    for (int i = 0; i < 20; ++i) db().updateChildValues({{"/user_records/u1", {{"n", std::to_string(i)}}}});
    db().waitUntilIdle();
    auto writes = server_.writes();
    ASSERT_EQ(writes.size(), 20u);
    // The server records paths without the leading slash that the caller wrote.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(writes[i]["user_records/u1"]["n"], std::to_string(i));
    EXPECT_EQ(read("user_records/u1/n"), R"("19")") << "the newest write is the one that stays";
}

TEST_F(RestDatabaseTest, ErrorsAndRefusedKeysAreReportedNotLost) {
    struct Case {
        int status;
        const char* body;
        const char* readSeen;
    } cases[] = {
        {500, "oops", "cancel: HTTP 500"},
        {400, R"({"error":"Invalid data"})", "cancel: Invalid data"},
        {200, "not json", "cancel: the reply is not JSON"},
    };
    for (const auto& c : cases) {
        // Applies to the next request only, so each case sets its own failure. The text of a JSON
        // error is passed on; without one, the status is reported.
        server_.failNext(c.status, c.body);
        EXPECT_EQ(read("a"), c.readSeen);
    }
    // Keys the database refuses never leave the client.
    const auto sent = server_.server().requests().size();
    // The dot at the end of "2024-mars." makes the key invalid.
    auto error = write({{"/user_monthly_mileage/u1/2024-mars.", "x"}});
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->code(), FIRDatabaseErrorInvalidKey);
    EXPECT_EQ(read("a/b#c"), "cancel: Invalid key: keys must not be empty or contain . $ # [ ] / or control characters");
    // The count is unchanged after a refused write and a refused read, so both were stopped before
    // sending.
    EXPECT_EQ(server_.server().requests().size(), sent);
    // No server at all: a network error, once.
    server_.server().stop();
    EXPECT_EQ(write({{"/a", "1"}})->code(), FIRDatabaseErrorNetwork);
}
}  // namespace
