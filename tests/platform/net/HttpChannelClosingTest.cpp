#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/HttpChannel.h"
#include "platform/net/NSURLSession.h"
#include "tests/support/LoopbackServer.h"

namespace {
CurlRequest post(const LoopbackServer& server, const std::string& path) {
    CurlRequest request;
    request.method = "POST";
    request.url = server.baseURL() + path;
    request.body = "{}";
    request.timeoutSeconds = 600;  // far beyond any grace: only the cancel can end it
    return request;
}

TEST(HttpChannelClosing, WhatIsQueuedIsStillSentWhenTheServerAnswers) {
    LoopbackServer server;
    server.reply("/write", 200, "{}");
    auto channel = std::make_unique<HttpChannel>();
    for (int i = 0; i < 3; ++i) channel->send(post(server, "/write"), nullptr);
    channel.reset();
    EXPECT_EQ(server.requests().size(), 3u);
}

// An unresponsive server must not hold a process that is done: the closing
// channel cancels the request in flight after its grace and sends no more.
// (Bounded far below the requests' own ten-minute timeout, not timed.)
TEST(HttpChannelClosing, AnUnresponsiveServerIsGivenUpAfterTheGrace) {
    LoopbackServer server;
    server.hold("/write");
    auto channel = std::make_unique<HttpChannel>();
    for (int i = 0; i < 3; ++i) channel->send(post(server, "/write"), nullptr);
    const auto start = std::chrono::steady_clock::now();
    channel.reset();
    const auto waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(waited, 60) << "the channel waited for the requests' own timeout";
    EXPECT_LE(server.requests().size(), 1u) << "nothing more is sent after the grace";
    server.release();
}

// A read answers nobody once its channel closes: the one in flight is
// cancelled at once and the queued ones are not sent, so the grace goes to
// the write behind them (before, the held read took the whole grace and the
// write was cancelled unsent).
TEST(HttpChannelClosing, ReadsAreDroppedAtOnceAndTheWritesBehindThemSent) {
    LoopbackServer server;
    server.hold("/read");
    server.reply("/write", 200, "{}");
    auto channel = std::make_unique<HttpChannel>();
    auto read = post(server, "/read");
    read.method = "GET";
    read.body.clear();
    channel->send(read, nullptr);
    channel->send(read, nullptr);
    channel->send(post(server, "/write"), nullptr);
    channel.reset();
    server.release();
    std::vector<std::string> sent;
    for (const auto& request : server.requests()) sent.push_back(request.method + " " + request.path);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "POST /write"), 1) << "the write was not sent in the grace";
    EXPECT_LE(std::count(sent.begin(), sent.end(), "GET /read"), 1) << "a queued read was sent after the close";
}

TEST(HttpChannelClosing, ACancelledTransferAnswersCancelled) {
    LoopbackServer server;
    server.hold("/read");
    auto request = post(server, "/read");
    request.cancelled = [] { return true; };
    const auto outcome = performCurlRequest(request);
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->code(), NSURLErrorCancelled);
    server.release();
}
}  // namespace
