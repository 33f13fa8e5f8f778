/*
 * Checks address text with libcurl's URL parser and percent-encodes single query values. An NSURL
 * keeps the text exactly as given, beside the scheme and host the parser found in it.
 */
#include "platform/net/NSURL.h"

#include <curl/curl.h>

#include <cstdio>

namespace {
// The URL parser hands out its parts as C strings that the caller frees.
std::string takePart(CURLU* url, CURLUPart part) {
    char* value = nullptr;
    if (curl_url_get(url, part, &value, 0) != CURLUE_OK || !value) return {};
    std::string text = value;
    curl_free(value);
    return text;
}
}  // namespace

std::shared_ptr<NSURL> NSURL::URLWithString(const std::string& text) {
    if (text.empty() || text.find_first_of(" \t\r\n") != std::string::npos) return nullptr;
    CURLU* url = curl_url();
    if (!url) return nullptr;
    std::shared_ptr<NSURL> result;
    // With no flags set, libcurl refuses text without a scheme instead of guessing one.
    if (curl_url_set(url, CURLUPART_URL, text.c_str(), 0) == CURLUE_OK) {
        std::string scheme = takePart(url, CURLUPART_SCHEME);
        std::string host = takePart(url, CURLUPART_HOST);
        if ((scheme == "http" || scheme == "https") && !host.empty())
            result = std::make_shared<NSURL>(text, scheme, host);
    }
    curl_url_cleanup(url);
    return result;
}

std::string stringByAddingPercentEncoding(const std::string& value) {
    std::string out;
    for (unsigned char c : value) {
        bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (alnum || c == '-' || c == '.' || c == '_' || c == '~') {
            out += char(c);
        } else {
            // Room for the percent sign, two hex digits and the terminating zero. The byte is
            // unsigned, so 0xC3 becomes "%C3" and is not widened as a negative number.
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            out += escaped;
        }
    }
    return out;
}
