#pragma once
#include <memory>
#include <string>

// An absolute http or https address. Made only through URLWithString, so an
// address the client could not fetch never gets as far as a request.
class NSURL {
public:
    // nullptr unless `text` is a well-formed absolute http:// or https:// URL.
    static std::shared_ptr<NSURL> URLWithString(const std::string& text);

    const std::string& absoluteString() const { return text_; }
    const std::string& scheme() const { return scheme_; }
    const std::string& host() const { return host_; }

    NSURL(std::string text, std::string scheme, std::string host)
        : text_(std::move(text)), scheme_(std::move(scheme)), host_(std::move(host)) {}

private:
    std::string text_;
    std::string scheme_;
    std::string host_;
};

// `value` with every byte outside the unreserved set (letters, digits, "-._~")
// percent-encoded, for one value of a query string.
std::string stringByAddingPercentEncoding(const std::string& value);
