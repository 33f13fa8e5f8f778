/*
 * Runs NSURLSession against an HTTP server on loopback, covering replies, failures to connect,
 * timeouts, cancelling, the size limit and several tasks at once. Most tests use fetch(): it
 * starts a task, waits for the session to finish, then runs the main run loop, where the
 * completion has posted what it saw as an Outcome. The completions run on another thread, so the
 * tests that skip fetch() have to wait for the session, or end it, before they read what a
 * completion wrote.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/NSURLSession.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestEnvironment.h"

namespace {

// What one task's completion saw, handed to the main run loop as the
// system's own completions do.
struct Outcome {
    // Counted rather than flagged, so that a completion called twice is noticed.
    int calls = 0;
    // Absent when the task failed; an empty reply is present and empty.
    std::optional<std::string> data;
    // Stays 0 when there was no response.
    long statusCode = 0;
    std::shared_ptr<NSError> error;
    // Starts as true, the value the tests reject, so a completion that never ran cannot pass for
    // one that ran off the main thread.
    bool ranOnMainThread = true;
};

class NSURLSessionTest : public DrivloTest {
protected:
    // Starts a GET, waits for the client, then runs the main run loop so the
    // posted result lands in `outcome`.
    Outcome fetch(const std::string& url, std::shared_ptr<NSURLSession> session = NSURLSession::sharedSession()) {
        // Shared with the completion and the job it posts, so the result outlives whichever of
        // them ends last.
        auto outcome = std::make_shared<Outcome>();
        auto mainThread = std::this_thread::get_id();
        auto task = session->dataTaskWithURL(
            NSURL::URLWithString(url), [outcome, mainThread](std::optional<std::string> data,
                                                             std::shared_ptr<NSHTTPURLResponse> response,
                                                             std::shared_ptr<NSError> error) {
                // Taken here and not in the job below, which runs on the main thread whatever
                // thread the completion had.
                bool onMain = std::this_thread::get_id() == mainThread;
                // The job copies the data, response and error, which are the completion's own
                // parameters and gone by the time it runs. Writing the outcome only on the main
                // thread also spares it a lock.
                dispatch_async_main([=] {
                    ++outcome->calls;
                    outcome->data = data;
                    outcome->statusCode = response ? response->statusCode : 0;
                    outcome->error = error;
                    outcome->ranOnMainThread = onMain;
                });
            });
        EXPECT_EQ(task->state(), NSURLSessionDataTask::NSURLSessionTaskStateSuspended);
        task->resume();
        task->resume();  // a second start is ignored
        // Has to come before the run loop is run: the completion posts its job from another
        // thread, and a loop run too early could find nothing to do.
        session->waitUntilIdle();
        EXPECT_EQ(task->state(), NSURLSessionDataTask::NSURLSessionTaskStateCompleted);
        RunLoop::main().runUntilIdle();
        return *outcome;
    }

    LoopbackServer server_;
};

TEST_F(NSURLSessionTest, AnyReplyIncludingAnHttpErrorComesWithItsStatusAndBody) {
    struct Case {
        int status;
        std::string body;
    };
    // A 404 or 500 is still a reply, so it comes with data and no error. The last row tells an
    // empty body from no data at all.
    for (const Case& c : {Case{200, R"({"routes":[]})"}, Case{404, "missing"}, Case{500, "{\"error\":1}"},
                          Case{200, ""}}) {
        SCOPED_TRACE(c.status);
        server_.reply("/reply", c.status, c.body);
        Outcome outcome = fetch(server_.baseURL() + "/reply?a=1");
        EXPECT_EQ(outcome.calls, 1);
        EXPECT_FALSE(outcome.ranOnMainThread);
        EXPECT_EQ(outcome.error, nullptr);
        EXPECT_EQ(outcome.statusCode, c.status);
        ASSERT_TRUE(outcome.data.has_value());
        EXPECT_EQ(*outcome.data, c.body);
    }
    // One request for each of the four rows, although fetch() resumes each task twice.
    EXPECT_EQ(server_.requests().size(), 4u);
}

TEST_F(NSURLSessionTest, NoReplyGivesAnErrorAndNoDataExactlyOnce) {
    // A server started and then stopped leaves a loopback address where nothing listens any more,
    // so the connection is refused without depending on an outside host.
    LoopbackServer closed;
    std::string closedURL = closed.baseURL() + "/gone";
    closed.stop();

    Outcome refused = fetch(closedURL);
    EXPECT_EQ(refused.calls, 1);
    EXPECT_FALSE(refused.data.has_value());
    ASSERT_NE(refused.error, nullptr);
    EXPECT_EQ(refused.error->domain(), NSURLErrorDomain);
    EXPECT_EQ(refused.error->code(), NSURLErrorCannotConnectToHost);
    EXPECT_FALSE(refused.error->localizedDescription().empty());

    // Text that gives no URL still makes a task, and the failure arrives through the completion
    // like any other.
    Outcome badURL = fetch("not a url");
    EXPECT_EQ(badURL.calls, 1);
    ASSERT_NE(badURL.error, nullptr);
    EXPECT_EQ(badURL.error->code(), NSURLErrorBadURL);
}

TEST_F(NSURLSessionTest, AServerThatDoesNotAnswerTimesOut) {
    server_.hold("/slow");
    NSURLSessionConfiguration configuration;
    configuration.timeoutIntervalForRequest = 0.2;
    Outcome outcome = fetch(server_.baseURL() + "/slow", NSURLSession::sessionWithConfiguration(configuration));
    // The held request is let go only after the outcome is in, so the timeout of 0.2 seconds is
    // what ended the task.
    server_.release();
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_FALSE(outcome.data.has_value());
    ASSERT_NE(outcome.error, nullptr);
    EXPECT_EQ(outcome.error->code(), NSURLErrorTimedOut);
}

// A session that goes (at exit, say) cancels what is still out instead of
// waiting for a silent server up to the timeout.
TEST_F(NSURLSessionTest, ASessionThatGoesCancelsWhatIsStillOut) {
    server_.hold("/silent");
    NSURLSessionConfiguration configuration;
    // Ten minutes, so a timeout cannot be what ends the request.
    configuration.timeoutIntervalForRequest = 600;
    auto session = NSURLSession::sessionWithConfiguration(configuration);
    auto error = std::make_shared<std::shared_ptr<NSError>>();
    auto task = session->dataTaskWithURL(NSURL::URLWithString(server_.baseURL() + "/silent"),
                                         [error](auto, auto, std::shared_ptr<NSError> e) { *error = e; });
    task->resume();
    while (server_.requests().empty()) std::this_thread::yield();
    // The loop above has seen the request arrive, so what gets cancelled is a transfer in flight
    // and not one still waiting to start. With the task let go, resetting the session must end the
    // transfer, and since the error is read with no further wait, the completion has to have run
    // before that reset returns.
    task.reset();
    session.reset();
    server_.release();
    ASSERT_NE(*error, nullptr);
    EXPECT_EQ((*error)->code(), NSURLErrorCancelled);
}

TEST_F(NSURLSessionTest, AReplyLargerThanAllowedIsCutOffWithAnError) {
    // 4096 bytes against a limit of 1024: the part already received is not handed over, only the
    // error.
    server_.reply("/big", 200, std::string(4096, 'x'), "text/plain");
    NSURLSessionConfiguration configuration;
    configuration.maximumReplyBytes = 1024;
    Outcome outcome = fetch(server_.baseURL() + "/big", NSURLSession::sessionWithConfiguration(configuration));
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_FALSE(outcome.data.has_value());
    ASSERT_NE(outcome.error, nullptr);
    EXPECT_EQ(outcome.error->code(), NSURLErrorDataLengthExceedsMaximum);
}

TEST_F(NSURLSessionTest, ManyTasksAtOnceEachCompleteOnce) {
    server_.reply("/n", 200, "ok");
    auto session = NSURLSession::sessionWithConfiguration({});
    // Atomic because the completions run away from this thread and may overlap.
    std::atomic<int> calls{0};
    // The test keeps no reference to the tasks, so a started task must stay alive without one
    // until it completes.
    for (int i = 0; i < 8; ++i)
        session->dataTaskWithURL(NSURL::URLWithString(server_.baseURL() + "/n?i=" + std::to_string(i)),
                                 [&calls](auto, auto, auto) { ++calls; })
            ->resume();
    session->waitUntilIdle();
    EXPECT_EQ(calls.load(), 8);
    EXPECT_EQ(server_.requests().size(), 8u);
}

}  // namespace
