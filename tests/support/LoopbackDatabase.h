#pragma once
#include <nlohmann/json.hpp>

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/LoopbackServer.h"

// The realtime database's REST API on loopback, over a JSON tree: GET of
// "/<path>.json" answers the value there (null when none), PUT replaces it,
// PATCH updates the listed children (at the root: each listed path whole).
// Errors as the service gives them: 401 {"error": "Permission denied"} for a
// missing or wrong "auth" token (when one is required), 400 for a key the
// service refuses, and any status injected for the next request.
class LoopbackDatabase {
public:
    LoopbackDatabase() {
        server_.setHandler([this](const LoopbackServer::Request& r, int& status, std::string& body) { answer(r, status, body); });
    }

    std::string baseURL() const { return server_.baseURL(); }
    LoopbackServer& server() { return server_; }

    // Requests must then carry ?auth=<token>.
    void requireToken(std::string token) {
        std::lock_guard lock(mutex_);
        token_ = std::move(token);
    }
    // The next request answers `status` with `body` and changes nothing.
    void failNext(int status, std::string body) {
        std::lock_guard lock(mutex_);
        failure_ = std::make_pair(status, std::move(body));
    }
    nlohmann::json tree() const {
        std::lock_guard lock(mutex_);
        return root_;
    }
    void setTree(nlohmann::json root) {
        std::lock_guard lock(mutex_);
        root_ = std::move(root);
    }
    // The bodies of the writes, in the order they arrived.
    std::vector<nlohmann::json> writes() const {
        std::lock_guard lock(mutex_);
        return writes_;
    }

private:
    static std::vector<std::string> keysOf(std::string path) {
        if (path.size() >= 5 && path.compare(path.size() - 5, 5, ".json") == 0) path.resize(path.size() - 5);
        std::vector<std::string> keys;
        size_t start = 0;
        while (start <= path.size()) {
            size_t end = path.find('/', start);
            if (end == std::string::npos) end = path.size();
            if (end > start) keys.push_back(httplib::detail::decode_url(path.substr(start, end - start), false));
            start = end + 1;
        }
        return keys;
    }
    static bool validKey(const std::string& key) {
        if (key.empty()) return false;
        for (unsigned char c : key)
            if (c < 32 || c == 127 || std::string(".$#[]").find(char(c)) != std::string::npos) return false;
        return true;
    }
    nlohmann::json* node(const std::vector<std::string>& keys, bool create) {
        nlohmann::json* n = &root_;
        for (const auto& key : keys) {
            if (!n->is_object()) {
                if (!create) return nullptr;
                *n = nlohmann::json::object();
            }
            if (!create && !n->contains(key)) return nullptr;
            n = &(*n)[key];
        }
        return n;
    }

    void answer(const LoopbackServer::Request& r, int& status, std::string& body) {
        std::lock_guard lock(mutex_);
        if (failure_) {
            status = failure_->first;
            body = failure_->second;
            failure_.reset();
            return;
        }
        if (token_) {
            auto auth = r.params.find("auth");
            if (auth == r.params.end() || auth->second != *token_) {
                status = 401;
                body = R"({"error" : "Permission denied"})";
                return;
            }
        }
        auto keys = keysOf(r.path);
        for (const auto& key : keys)
            if (!validKey(key)) {
                status = 400;
                body = R"({"error" : "Invalid path: Invalid token in path"})";
                return;
            }
        if (r.method == "GET") {
            auto* n = node(keys, false);
            body = n ? n->dump() : "null";
            return;
        }
        auto value = nlohmann::json::parse(r.body, nullptr, false);
        if (value.is_discarded()) {
            status = 400;
            body = R"({"error" : "Invalid data; couldn't parse JSON object, array, or value."})";
            return;
        }
        writes_.push_back(value);
        if (r.method == "PUT") {
            *node(keys, true) = value;
        } else if (r.method == "PATCH") {
            for (const auto& [path, child] : value.items()) {
                auto childKeys = keys;
                for (const auto& k : keysOf(path)) childKeys.push_back(k);
                *node(childKeys, true) = child;
            }
        } else {
            status = 405;
            body = R"({"error" : "Method not allowed"})";
            return;
        }
        body = value.dump();
    }

    LoopbackServer server_;
    mutable std::mutex mutex_;
    nlohmann::json root_ = nlohmann::json::object();
    std::optional<std::string> token_;
    std::optional<std::pair<int, std::string>> failure_;
    std::vector<nlohmann::json> writes_;
};
