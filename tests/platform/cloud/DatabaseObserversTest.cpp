/*
 * Checks that a client's view of a database node follows the service's, from the raw event bytes
 * up to the observers' callbacks. The first tests feed text straight into a DatabaseEventStream
 * and look at its value, its changed flag and the reason it ended. The later ones register
 * observers through FIRDatabase and collect what they are told in an ObserverLog, first on the
 * embedded database, then on a REST backend that reads its streams from a loopback server. The
 * callbacks run as the main run loop turns, so these tests turn it before they read the log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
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
    // Paths may have several keys, in a patch's children too: "e/f":5 lands as {"e":{"f":5}},
    // while "b":null removes b and the unnamed a stays. Null at /a/x leaves a without children, so
    // a goes, and then the whole value. In the split case the first cut falls inside the word
    // "keep-alive", and the last piece is only the blank line. That line is what completes the
    // put, so it is the piece that reports the change.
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
            // Overwritten with each piece, so after the loop it speaks for the last one only; an
            // earlier piece's change does not count towards c.changed.
            last = stream.feed(piece);
            EXPECT_FALSE(last.ended);
        }
        EXPECT_EQ(stream.value() ? stream.value()->dump() : "<none>", c.value);
        EXPECT_EQ(last.changed, c.changed);
    }
}

TEST(DatabaseEventStreamTest, TheServiceOrABrokenEventEndsTheStream) {
    // An event name alone can end the stream: cancel gives its reason although its data is null. A
    // put without a path is treated like one whose JSON breaks off, while a patch that parses but
    // carries 7 instead of an object has a reason of its own.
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
    // One byte over the limit and not a single line end: no event is ever complete here, so the
    // stream has to count the bytes it is still holding.
    DatabaseEventStream endless;
    EXPECT_TRUE(endless.feed(std::string(DatabaseEventStream::kMaximumEventBytes + 1, 'x')).ended);
}

// Shapes a hostile or broken server may send, each small on the wire: deep
// paths and data end the stream with a clear reason (never the stack), and a
// value stays within the memory a stream may take, counted as it changes.
TEST(DatabaseEventStreamTest, DeepPathsDeepDataAndLargeValuesEndTheStreamWithinItsBounds) {
    // The closing blank line makes each text a complete event, so several can be joined into one
    // piece and are still taken one by one.
    auto event = [](const std::string& name, const std::string& data) {
        return "event: " + name + "\ndata: " + data + "\n\n";
    };
    auto repeated = [](const std::string& part, std::size_t times) {
        std::string text;
        for (std::size_t i = 0; i < times; ++i) text += part;
        return text;
    };
    // The memory a value may take, here one megabyte (a stream's own is larger), and a text of a quarter of it.
    constexpr std::size_t kBound = 1u << 20;
    // Four of these texts fill the bound exactly, 4 x 262,144 = 1,048,576 bytes, before any key is
    // counted; a fifth is sure to pass it.
    const std::string quarter(kBound / 4, 'v');
    struct Case {
        const char* name;
        std::vector<std::string> pieces;
        std::optional<std::string> ended;  // the reason, when the stream ends
    };
    // The limit is 32 levels, counted from the observed location: a path of 32 keys holding a
    // number passes, 33 do not. Path and data count together, so 20 keys down with data 20 deep
    // makes 40 and ends the stream although neither part is too deep alone. The text of 1,000 "[{"
    // pairs closes with an escaped quote, so a depth count has to follow both quotes and escapes
    // to see that nothing in it nests.
    const Case cases[] = {
        {"a put whose path has 30,000 keys",
         {event("put", R"({"path":")" + repeated("/k", 30000) + R"(","data":1})")},
         "the stream sent a \"put\" event whose path is longer than the database keeps"},
        {"a put 33 keys down", {event("put", R"({"path":")" + repeated("/k", 33) + R"(","data":1})")},
         "the stream sent a \"put\" event whose path is longer than the database keeps"},
        {"a put 32 keys down", {event("put", R"({"path":")" + repeated("/k", 32) + R"(","data":1})")}, std::nullopt},
        {"a patch whose child's path has 30,000 keys",
         {event("patch", R"({"path":"/","data":{")" + repeated("k/", 30000) + R"(k":1}})")},
         "the stream sent a \"patch\" event whose path is longer than the database keeps"},
        {"data nested 300,000 deep",
         {event("put", R"({"path":"/","data":)" + repeated("[", 300000) + repeated("]", 300000) + "}")},
         "the stream sent a \"put\" event nested deeper than the database keeps (32 levels)"},
        {"objects nested 300,000 deep in a patch",
         {event("patch", R"({"path":"/","data":)" + repeated(R"({"a":)", 300000) + "1" + repeated("}", 300000) + "}")},
         "the stream sent a \"patch\" event nested deeper than the database keeps (32 levels)"},
        {"data 20 deep under a path 20 keys down",
         {event("put", R"({"path":")" + repeated("/k", 20) + R"(","data":)" + repeated(R"({"a":)", 20) + "1" +
                           repeated("}", 20) + "}")},
         "the stream sent a \"put\" event nested deeper than the database keeps (32 levels)"},
        {"brackets inside texts are no nesting",
         {event("put", R"({"path":"/","data":{"a":")" + repeated("[{", 1000) + R"(\""}})")}, std::nullopt},
        {"a value past the bound in five puts",
         [&] {
             // Each put has a key of its own, so nothing is replaced and the sizes add up to
             // 1,310,720 bytes of text.
             std::vector<std::string> puts;
             for (int i = 0; i < 5; ++i)
                 puts.push_back(event("put", R"({"path":"/k)" + std::to_string(i) + R"(","data":")" + quarter + "\"}"));
             return puts;
         }(),
         "the stream's value grew larger than this client keeps (1024 KB)"},
        {"a value past the bound in 20,000 one-key puts",
         [&] {
             // An event here takes at most 46 bytes, so all 20,000 come to no more than 920,000,
             // less than the bound. The stream can only end if a node is charged for more than its
             // text.
             std::string puts;
             for (int i = 0; i < 20000; ++i) puts += event("put", R"({"path":"/k)" + std::to_string(i) + R"(","data":1})");
             return std::vector<std::string>{puts};
         }(),
         "the stream's value grew larger than this client keeps (1024 KB)"},
        {"one key put again and again, removed and put again, stays within the bound",
         [&] {
             std::vector<std::string> puts;
             // Each round writes half the bound, about six megabytes over the twelve, so the count
             // must fall again whenever a value goes. The rounds give it up in three ways: 0, 3, 6
             // and 9 remove /a, the ones after them patch a to {"c":1}, which drops b with it, and
             // the rest leave b for the next put to replace.
             for (int i = 0; i < 12; ++i) {
                 puts.push_back(event("put", R"({"path":"/a/b","data":")" + quarter + quarter + "\"}"));
                 if (i % 3 == 0) puts.push_back(event("put", R"({"path":"/a","data":null})"));
                 if (i % 3 == 1) puts.push_back(event("patch", R"({"path":"/","data":{"a":{"c":1}}})"));
             }
             return puts;
         }(),
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DatabaseEventStream stream(kBound);
        std::optional<std::string> ended;
        // Stops at the first reason given, so an ended stream is fed no further and its reason is
        // not overwritten by a later piece.
        for (const auto& piece : c.pieces)
            if ((ended = stream.feed(piece).ended)) break;
        EXPECT_EQ(ended, c.ended);
    }
}

// Child observers of a node: what each one was told, as "+key=value" and "-key=value".
class ObserverLog {
public:
    // Both callbacks write through `this`, so the log has to stay where it is for as long as they
    // can run. Every type but ChildAdded gets the "-" mark. A cancellation goes into the same
    // list, so an unexpected one makes a comparison of lines fail.
    FIRDatabaseHandle observe(const std::string& path, FIRDataEventType type) {
        const char* mark = type == FIRDataEventType::ChildAdded ? "+" : "-";
        return FIRDatabase::database().observeEventType(
            path, type, [this, mark](const FIRDataSnapshot& child) { lines.push_back(mark + child.key + "=" + child.value.dump()); },
            [this](const std::string& error) { lines.push_back("cancel: " + error); });
    }
    // Leaves the list empty, so each check sees only what came since the one before.
    Lines take() { return std::exchange(lines, {}); }
    Lines lines;
};

using EmbeddedObserversTest = DrivloTest;

TEST_F(EmbeddedObserversTest, ObserversAreToldOfChildrenThatComeAndGoUntilRemoved) {
    auto& db = FIRDatabase::database();
    // The child under /other lies outside the observed node and must not show up in any of the
    // checks below.
    db.updateChildValues({{"/user_records/a", {{"name", "A"}}}, {"/other/z", 1}});
    RunLoop::main().runUntilIdle();
    ObserverLog log;
    // The two handles are kept apart so that one observer can be removed while the other goes on
    // listening.
    const auto added = log.observe("user_records", FIRDataEventType::ChildAdded);
    const auto removed = log.observe("user_records", FIRDataEventType::ChildRemoved);
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(log.take(), (Lines{R"(+a={"name":"A"})"})) << "the children there now";

    db.updateChildValues({{"/user_records/b", {{"name", "B"}}}, {"/user_records/a/name", "A2"}, {"/other/y", 2}});
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(log.take(), (Lines{R"(+b={"name":"B"})"})) << "a changed child is neither added nor removed";

    // The line expected for this removal holds "A2", not "A": the observer reports the child's
    // last value, although nobody was told when it changed.
    db.updateChildValues({{"/user_records/a", nullptr}});
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(log.take(), (Lines{R"(-a={"name":"A2"})"}));

    // Only the ChildRemoved observer is left, so of these two changes b's removal is heard and c's
    // arrival is not.
    db.removeObserverWithHandle(added);
    db.updateChildValues({{"/user_records/b", nullptr}, {"/user_records/c", 3}});
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(log.take(), (Lines{R"(-b={"name":"B"})"}));
    db.removeObserverWithHandle(removed);
    db.updateChildValues({{"/user_records", nullptr}});
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(log.take(), Lines{});

    // A key with a dot is refused through the cancel callback, not by the call itself, so the log
    // holds one line once the loop has turned.
    log.observe("user_records/bad.key", FIRDataEventType::ChildAdded);
    RunLoop::main().runUntilIdle();
    ASSERT_EQ(log.lines.size(), 1u);
    // rfind from position 0 asks only whether the line starts with this text; the rest of the
    // message is left open.
    EXPECT_EQ(log.lines[0].rfind("cancel: Invalid key", 0), 0u) << log.lines[0];
}

// The hosted database's observers follow its event stream.
class HostedObserversTest : public DrivloTest {
protected:
    // The server is a member, so it exists before SetUp runs and its address is known when the
    // backend is made.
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
    // Two observers of the same node open a stream each. Waiting for both matters, as what the
    // server sends next is meant to reach the two of them.
    ASSERT_TRUE(server_.waitForStreams(2));
    for (const auto& request : server_.requests()) {
        EXPECT_EQ(request.path, "/user_records.json");
        auto accept = request.headers.find("Accept");
        ASSERT_NE(accept, request.headers.end());
        EXPECT_EQ(accept->second, "text/event-stream");
        EXPECT_EQ(request.params.count("auth"), 0u) << "nobody is signed in";
    }

    // Paths in events are relative to the observed node, so "/" is user_records itself. Only the
    // ChildAdded observer has something to say about this first value.
    server_.send("put", R"({"path":"/","data":{"a":{"name":"A"},"b":{"name":"B"}}})");
    ASSERT_TRUE(LoopbackEventStream::runUntil([&] { return log.lines.size() >= 2; }));
    EXPECT_EQ(log.take(), (Lines{R"(+a={"name":"A"})", R"(+b={"name":"B"})"}));

    // Sent ahead of the patch, so a line wrongly caused by the keep-alive would turn up in the
    // comparison below.
    server_.send("keep-alive", "null");
    server_.send("patch", R"({"path":"/","data":{"c":{"name":"C"},"a":null}})");
    ASSERT_TRUE(LoopbackEventStream::runUntil([&] { return log.lines.size() >= 2; }));
    Lines seen = log.take();
    // The two lines come from separate streams and may arrive in either order. Sorting settles it,
    // as '+' comes before '-'.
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

// A large value and then many small changes while the main run loop is busy:
// the watch stops reading once the copies not yet taken would pass its
// bound, and reads on as they are taken, so no state is lost on the way.
TEST_F(HostedObserversTest, CopiesOfALargeValueWaitForTheMainLoopAndNoStateIsLost) {
    // Every state copied for the main loop contains the 100 KB text, so two copies fit, 204,800 of
    // 262,144 bytes, and a third at 307,200 does not.
    constexpr std::size_t kBound = 256 << 10;
    auto bounded = std::make_unique<RestDatabaseBackend>(server_.baseURL(), kBound);
    // Kept for heldCopies() below, since the unique_ptr is about to be moved into FIRDatabase. It
    // may be used only while that backend stays installed.
    auto* backend = bounded.get();
    FIRDatabase::useBackend(std::move(bounded));
    ObserverLog log;
    log.observe("user_records", FIRDataEventType::ChildAdded);
    log.observe("user_records", FIRDataEventType::ChildRemoved);
    ASSERT_TRUE(server_.waitForStreams(2));

    server_.send("put", nlohmann::json{{"path", "/"}, {"data", {{"large", std::string(100 << 10, 'x')}}}}.dump());
    Lines added = {"+large=\"" + std::string(100 << 10, 'x') + "\""}, removed;
    // Each key comes with a patch and goes with the very next put. If states were merged or
    // skipped while the loop stands still, a key could come and go without either observer hearing
    // of it.
    for (int i = 0; i < 10; ++i) {
        const std::string key = "t" + std::to_string(i);
        server_.send("patch", nlohmann::json{{"path", "/"}, {"data", {{key, i}}}}.dump());
        server_.send("put", nlohmann::json{{"path", "/" + key}, {"data", nullptr}}.dump());
        added.push_back("+" + key + "=" + std::to_string(i));
        removed.push_back("-" + key + "=" + std::to_string(i));
    }
    // The main run loop does not turn: the watches come to wait, holding no more than their bound.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Sleeps instead of turning the run loop, since turning it would take the copies whose pile-up
    // is awaited. The deadline turns a watch that never waits into a failed assertion instead of a
    // hang.
    while (!backend->heldCopies().waiting && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const auto held = backend->heldCopies();
    ASSERT_TRUE(held.waiting) << held.bytes << " bytes held and reading on";
    EXPECT_LE(held.bytes, 2 * kBound) << "two watches";

    // Waits for 21 lines, 11 additions with the large one and 10 removals. Turning the loop takes
    // the copies, which lets the watches read the rest.
    ASSERT_TRUE(
        LoopbackEventStream::runUntil([&] { return log.lines.size() >= added.size() + removed.size(); }));
    // Each watch keeps its own order; the two interleave as their copies are taken.
    Lines seenAdded, seenRemoved;
    for (auto& line : log.take()) (line[0] == '+' ? seenAdded : seenRemoved).push_back(std::move(line));
    EXPECT_EQ(seenAdded, added);
    EXPECT_EQ(seenRemoved, removed);
}

TEST_F(HostedObserversTest, ARefusedStreamCancelsItsObserver) {
    // Set before anything is observed, because observing is what opens the stream. The observer is
    // given the text of the body's "error" field, not the status.
    server_.refuseWith(401, R"({"error" : "Permission denied"})");
    ObserverLog log;
    log.observe("user_records", FIRDataEventType::ChildAdded);
    ASSERT_TRUE(LoopbackEventStream::runUntil([&] { return !log.lines.empty(); }));
    EXPECT_EQ(log.take(), (Lines{"cancel: Permission denied"}));
}

}  // namespace
