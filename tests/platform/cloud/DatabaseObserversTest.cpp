#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/cloud/DatabaseEventStream.h"
#include "platform/cloud/FIRDatabase.h"
#include "platform/cloud/RestDatabaseBackend.h"
#include "platform/foundation/RunLoop.h"
#include "tests/support/LoopbackEventStream.h"
#include "tests/support/TestEnvironment.h"

namespace {
using Lines = std::vector<std::string>;

// The value a stream of events leaves, piece by piece as the bytes arrive.
TEST(DatabaseEventStreamTest, PutsAndPatchesKeepTheValueAsTheServiceHasIt) {
    struct Case {
        const char* name;
        std::vector<std::string> pieces;
        const char* value;  // after the last piece; "<none>" when nothing is there
        bool changed;       // by the last piece
    };
    const Case cases[] = {
        {"a put at the location", {"event: put\ndata: {\"path\":\"/\",\"data\":{\"a\":1,\"b\":2}}\n\n"},
         R"({"a":1,"b":2})", true},
        {"a put below it and a removal",
         {"event: put\ndata: {\"path\":\"/\",\"data\":{\"a\":{\"x\":1},\"b\":2}}\n\n"
          "event: put\ndata: {\"path\":\"/a/y\",\"data\":3}\n\n",
          "event: put\ndata: {\"path\":\"/b\",\"data\":null}\n\n"},
         R"({"a":{"x":1,"y":3}})", true},
        {"a removal empties a node, which goes too",
         {"event: put\ndata: {\"path\":\"/\",\"data\":{\"a\":{\"x\":1}}}\n\n",
          "event: put\ndata: {\"path\":\"/a/x\",\"data\":null}\n\n"},
         "<none>", true},
        {"a patch replaces only its children",
         {"event: put\ndata: {\"path\":\"/\",\"data\":{\"a\":1,\"b\":2}}\n\n",
          "event: patch\ndata: {\"path\":\"/\",\"data\":{\"b\":null,\"c\":{\"d\":4},\"e/f\":5}}\n\n"},
         R"({"a":1,"c":{"d":4},"e":{"f":5}})", true},
        {"an event split across pieces, CRLF lines, comments and keep-alives",
         {": hello\r\nevent: keep-", "alive\r\ndata: null\r\n\r\nevent: put\r\ndata: {\"path\":\"/\",",
          "\"data\":\"plain\"}\r\n", "\r\n"},
         "\"plain\"", true},
        {"an unfinished event changes nothing yet", {"event: put\ndata: {\"path\":\"/\",\"data\":1}\n"}, "<none>",
         false},
        {"data over two lines", {"event: put\ndata: {\"path\":\"/\",\ndata: \"data\":[1,2]}\n\n"}, "[1,2]", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DatabaseEventStream stream;
        DatabaseEventStream::Result last;
        for (const auto& piece : c.pieces) {
            last = stream.feed(piece);
            EXPECT_FALSE(last.ended);
        }
        EXPECT_EQ(stream.value() ? stream.value()->dump() : "<none>", c.value);
        EXPECT_EQ(last.changed, c.changed);
    }
}

TEST(DatabaseEventStreamTest, TheServiceOrABrokenEventEndsTheStream) {
    const std::pair<const char*, const char*> cases[] = {
        {"event: cancel\ndata: null\n\n", "Permission denied"},
        {"event: auth_revoked\ndata: credential is no longer valid\n\n", "the sign-in is no longer valid"},
        {"event: put\ndata: {\"path\":\n\n", "the stream sent a \"put\" event that cannot be read"},
        {"event: put\ndata: {\"data\":1}\n\n", "the stream sent a \"put\" event that cannot be read"},
        {"event: patch\ndata: {\"path\":\"/\",\"data\":7}\n\n", "the stream sent a \"patch\" event without children"},
    };
    for (const auto& [bytes, why] : cases) {
        SCOPED_TRACE(bytes);
        DatabaseEventStream stream;
        const auto result = stream.feed(bytes);
        ASSERT_TRUE(result.ended);
        EXPECT_EQ(*result.ended, why);
    }
    DatabaseEventStream endless;
    EXPECT_TRUE(endless.feed(std::string(DatabaseEventStream::kMaximumEventBytes + 1, 'x')).ended);
}

// Child observers of a node: what each one was told, as "+key=value" and "-key=value".
class ObserverLog {
public:
    FIRDatabaseHandle observe(const std::string& path, FIRDataEventType type) {
        const char* mark = type == FIRDataEventType::ChildAdded ? "+" : "-";
        return FIRDatabase::database().observeEventType(
            path, type, [this, mark](const FIRDataSnapshot& child) { lines.push_back(mark + child.key + "=" + child.value.dump()); },
            [this](const std::string& error) { lines.push_back("cancel: " + error); });
    }
    Lines take() { return std::exchange(lines, {}); }
    Lines lines;
};

using EmbeddedObserversTest = DrivloTest;

TEST_F(EmbeddedObserversTest, ObserversAreToldOfChildrenThatComeAndGoUntilRemoved) {
    auto& db = FIRDatabase::database();
    db.updateChildValues({{"/user_records/a", {{"name", "A"}}}, {"/other/z", 1}});
    RunLoop::main().runUntilIdle();
    ObserverLog log;
    const auto added = log.observe("user_records", FIRDataEventType::ChildAdded);
    const auto removed = log.observe("user_records", FIRDataEventType::ChildRemoved);
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(log.take(), (Lines{R"(+a={"name":"A"})"})) << "the children there now";

    db.updateChildValues({{"/user_records/b", {{"name", "B"}}}, {"/user_records/a/name", "A2"}, {"/other/y", 2}});
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(log.take(), (Lines{R"(+b={"name":"B"})"})) << "a changed child is neither added nor removed";

    db.updateChildValues({{"/user_records/a", nullptr}});
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(log.take(), (Lines{R"(-a={"name":"A2"})"}));

    db.removeObserverWithHandle(added);
    db.updateChildValues({{"/user_records/b", nullptr}, {"/user_records/c", 3}});
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(log.take(), (Lines{R"(-b={"name":"B"})"}));
    db.removeObserverWithHandle(removed);
    db.updateChildValues({{"/user_records", nullptr}});
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(log.take(), Lines{});

    log.observe("user_records/bad.key", FIRDataEventType::ChildAdded);
    RunLoop::main().runUntilIdle();
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].rfind("cancel: Invalid key", 0), 0u) << log.lines[0];
}

// The hosted database's observers follow its event stream.
class HostedObserversTest : public DrivloTest {
protected:
    void SetUp() override {
        DrivloTest::SetUp();
        FIRDatabase::useBackend(std::make_unique<RestDatabaseBackend>(server_.baseURL()));
    }
    void TearDown() override {
        FIRDatabase::resetDatabase();  // ends the streams before the server goes
        DrivloTest::TearDown();
    }
    LoopbackEventStream server_;
};

TEST_F(HostedObserversTest, ObserversFollowThePutAndPatchEventsOfTheStream) {
    ObserverLog log;
    log.observe("user_records", FIRDataEventType::ChildAdded);
    log.observe("user_records", FIRDataEventType::ChildRemoved);
    ASSERT_TRUE(server_.waitForStreams(2));
    for (const auto& request : server_.requests()) {
        EXPECT_EQ(request.path, "/user_records.json");
        auto accept = request.headers.find("Accept");
        ASSERT_NE(accept, request.headers.end());
        EXPECT_EQ(accept->second, "text/event-stream");
        EXPECT_EQ(request.params.count("auth"), 0u) << "nobody is signed in";
    }

    server_.send("put", R"({"path":"/","data":{"a":{"name":"A"},"b":{"name":"B"}}})");
    ASSERT_TRUE(LoopbackEventStream::runUntil([&] { return log.lines.size() >= 2; }));
    EXPECT_EQ(log.take(), (Lines{R"(+a={"name":"A"})", R"(+b={"name":"B"})"}));

    server_.send("keep-alive", "null");
    server_.send("patch", R"({"path":"/","data":{"c":{"name":"C"},"a":null}})");
    ASSERT_TRUE(LoopbackEventStream::runUntil([&] { return log.lines.size() >= 2; }));
    Lines seen = log.take();
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (Lines{R"(+c={"name":"C"})", R"(-a={"name":"A"})"}));

    server_.send("put", R"({"path":"/b","data":null})");
    ASSERT_TRUE(LoopbackEventStream::runUntil([&] { return !log.lines.empty(); }));
    EXPECT_EQ(log.take(), (Lines{R"(-b={"name":"B"})"}));

    // The connection ends: each observer hears so once and nothing more.
    server_.closeStreams();
    ASSERT_TRUE(LoopbackEventStream::runUntil([&] { return log.lines.size() >= 2; }));
    for (const auto& line : log.take()) EXPECT_EQ(line.rfind("cancel: ", 0), 0u) << line;
}

TEST_F(HostedObserversTest, ARefusedStreamCancelsItsObserver) {
    server_.refuseWith(401, R"({"error" : "Permission denied"})");
    ObserverLog log;
    log.observe("user_records", FIRDataEventType::ChildAdded);
    ASSERT_TRUE(LoopbackEventStream::runUntil([&] { return !log.lines.empty(); }));
    EXPECT_EQ(log.take(), (Lines{"cancel: Permission denied"}));
}

}  // namespace
