#pragma once
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/RunLoop.h"

// A server of event streams on 127.0.0.1, as the hosted database's streaming
// REST API serves them: every GET gets a "text/event-stream" reply that stays
// open, and the test pushes events to every open stream (send) or ends them
// (closeStreams). A refusal set with refuseWith answers the next GETs
// instead. Every request is recorded.
class LoopbackEventStream {
public:
    struct Request {
        std::string path;
        std::multimap<std::string, std::string> params;
        std::multimap<std::string, std::string> headers;
    };

    LoopbackEventStream() {
        setenv("NO_PROXY", "127.0.0.1,localhost", 1);
        setenv("no_proxy", "127.0.0.1,localhost", 1);
        server_.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
            open(request, response);
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        for (int i = 0; i < 5000 && !server_.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LoopbackEventStream() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }

    std::string baseURL() const { return "http://127.0.0.1:" + std::to_string(port_); }

    // One event to every stream open now.
    void send(const std::string& event, const std::string& data) {
        std::lock_guard lock(mutex_);
        for (auto& stream : streams_)
            if (!stream->closed) stream->queue.push_back("event: " + event + "\ndata: " + data + "\n\n");
        changed_.notify_all();
    }
    // Raw bytes to every stream open now (an event split across pieces, say).
    void sendBytes(const std::string& bytes) {
        std::lock_guard lock(mutex_);
        for (auto& stream : streams_)
            if (!stream->closed) stream->queue.push_back(bytes);
        changed_.notify_all();
    }
    // Ends every stream open now once what was sent has gone out.
    void closeStreams() {
        std::lock_guard lock(mutex_);
        for (auto& stream : streams_) stream->closed = true;
        changed_.notify_all();
    }
    // The next GETs answer `status` with `body` and no stream.
    void refuseWith(int status, std::string body) {
        std::lock_guard lock(mutex_);
        refusal_ = std::make_pair(status, std::move(body));
    }
    // Waits (for at most 10 s) until `count` streams have been opened in all.
    bool waitForStreams(std::size_t count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return requests_.size() >= count; });
    }
    std::vector<Request> requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }

    // Runs the main run loop until `done` holds, for at most 10 s of real time:
    // what the streams bring arrives from the client's own threads.
    template <class Predicate>
    static bool runUntil(Predicate done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            RunLoop::main().runUntilIdle();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

private:
    struct Stream {
        std::deque<std::string> queue;
        bool closed = false;
    };

    void open(const httplib::Request& request, httplib::Response& response) {
        std::lock_guard lock(mutex_);
        requests_.push_back(Request{request.path, {request.params.begin(), request.params.end()},
                                    {request.headers.begin(), request.headers.end()}});
        changed_.notify_all();
        if (refusal_) {
            response.status = refusal_->first;
            response.set_content(refusal_->second, "application/json");
            return;
        }
        auto stream = std::make_shared<Stream>();
        streams_.push_back(stream);
        response.set_chunked_content_provider("text/event-stream", [this, stream](size_t, httplib::DataSink& sink) {
            std::unique_lock lock(mutex_);
            changed_.wait_for(lock, std::chrono::milliseconds(50),
                              [&] { return stopping_ || stream->closed || !stream->queue.empty(); });
            while (!stream->queue.empty()) {
                std::string piece = std::move(stream->queue.front());
                stream->queue.pop_front();
                lock.unlock();
                if (!sink.write(piece.data(), piece.size())) return false;
                lock.lock();
            }
            if (stopping_ || stream->closed) {
                sink.done();
                return true;
            }
            return sink.is_writable();
        });
    }

    httplib::Server server_;
    int port_ = -1;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool stopping_ = false;
    std::vector<std::shared_ptr<Stream>> streams_;
    std::optional<std::pair<int, std::string>> refusal_;
    std::vector<Request> requests_;
};
