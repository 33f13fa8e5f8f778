#pragma once
#include <httplib.h>

#include <chrono>
#include <cstdlib>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// An HTTP server on 127.0.0.1 and a free port, for tests of the HTTP client
// and its users. Replies are set per path; every request is recorded. A path
// can be held: its requests wait until release() (or the server's end), so a
// test can make a client time out without sleeping. The server stops when it
// goes out of scope, and by itself after kLifetime in any case.
class LoopbackServer {
public:
    static constexpr std::chrono::seconds kLifetime{60};

    struct Request {
        std::string path;
        std::multimap<std::string, std::string> params;
        std::string rawQuery;  // as sent, after "?"
        std::string method = "GET";
        std::string body;
        std::string contentType;
        std::multimap<std::string, std::string> headers;  // as sent, names as the client wrote them
    };
    // Answers every request (any method) in place of the replies set per path:
    // it sets the status and body (JSON unless it sets the content type).
    using Handler = std::function<void(const Request& request, int& status, std::string& body)>;

    LoopbackServer() {
        // The client must reach this server directly, whatever proxy the machine sets.
        setenv("NO_PROXY", "127.0.0.1,localhost", 1);
        setenv("no_proxy", "127.0.0.1,localhost", 1);
        server_.set_keep_alive_max_count(1);
        auto route = [this](const httplib::Request& request, httplib::Response& response) { handle(request, response); };
        server_.Get(".*", route);
        server_.Post(".*", route);
        server_.Put(".*", route);
        server_.Patch(".*", route);
        server_.Delete(".*", route);
        port_ = server_.bind_to_any_port("127.0.0.1");  // listening from here on
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // stop() only reaches a server that has entered its accept loop.
        for (int i = 0; i < 5000 && !server_.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        watchdog_ = std::thread([this] {
            std::unique_lock lock(mutex_);
            if (!changed_.wait_for(lock, kLifetime, [this] { return stopping_; })) {
                stopping_ = true;
                changed_.notify_all();
                lock.unlock();
                server_.stop();
            }
        });
    }

    ~LoopbackServer() { stop(); }

    // Stops accepting and answering; later requests cannot connect.
    void stop() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            changed_.notify_all();
        }
        server_.stop();
        if (thread_.joinable()) thread_.join();
        if (watchdog_.joinable()) watchdog_.join();
    }

    int port() const { return port_; }
    std::string baseURL() const { return "http://127.0.0.1:" + std::to_string(port_); }

    // Every later GET of `path` answers `status` with `body`. Unknown paths give 404.
    void reply(const std::string& path, int status, std::string body,
               std::string contentType = "application/json") {
        std::lock_guard lock(mutex_);
        replies_[path] = Reply{status, std::move(body), std::move(contentType)};
    }

    void setHandler(Handler handler) {
        std::lock_guard lock(mutex_);
        handler_ = std::move(handler);
    }
    // Header fields every later reply carries besides its content type.
    void setReplyHeaders(std::multimap<std::string, std::string> headers) {
        std::lock_guard lock(mutex_);
        replyHeaders_ = std::move(headers);
    }

    // Requests of `path` wait until release().
    void hold(const std::string& path) {
        std::lock_guard lock(mutex_);
        held_.push_back(path);
    }
    void release() {
        std::lock_guard lock(mutex_);
        held_.clear();
        changed_.notify_all();
    }

    std::vector<Request> requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    struct Reply {
        int status = 404;
        std::string body;
        std::string contentType;
    };

    bool isHeld(const std::string& path) const {
        for (const auto& p : held_)
            if (p == path) return true;
        return false;
    }

    void handle(const httplib::Request& request, httplib::Response& response) {
        std::unique_lock lock(mutex_);
        std::string rawQuery;
        if (auto q = request.target.find('?'); q != std::string::npos) rawQuery = request.target.substr(q + 1);
        Request recorded{request.path,   {request.params.begin(), request.params.end()},
                         rawQuery,       request.method,
                         request.body,   request.get_header_value("Content-Type"),
                         {request.headers.begin(), request.headers.end()}};
        for (const auto& [name, value] : replyHeaders_) response.set_header(name, value);
        requests_.push_back(recorded);
        changed_.wait(lock, [&] { return stopping_ || !isHeld(request.path); });
        if (handler_) {
            int status = 200;
            std::string body;
            handler_(recorded, status, body);
            response.status = status;
            response.set_content(body, "application/json");
            return;
        }
        auto it = replies_.find(request.path);
        Reply reply = it != replies_.end() ? it->second : Reply{404, "not found", "text/plain"};
        response.status = reply.status;
        response.set_content(reply.body, reply.contentType.c_str());
    }

    httplib::Server server_;
    int port_ = -1;
    std::thread thread_;
    std::thread watchdog_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool stopping_ = false;
    std::map<std::string, Reply> replies_;
    Handler handler_;
    std::multimap<std::string, std::string> replyHeaders_;
    std::vector<std::string> held_;
    std::vector<Request> requests_;
};
