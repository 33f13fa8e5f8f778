/*
 * Runs one HTTP transfer at a time on the calling thread and turns libcurl's result into either a
 * reply or an NSError. Both public entry points lead to perform(), which sets up a fresh handle,
 * lets collect() take the body and askCancelled() watch for cancellation, then reads status, final
 * address and headers. The Sink carries the body's target into collect() and brings back why it
 * stopped, because curl itself reports just a write error. An HTTP error status such as 404 is a
 * reply, not an error.
 */
#include "platform/net/CurlTransfer.h"

#include <cctype>

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <mutex>

#include "platform/net/NSURLSession.h"

namespace {

// What collect() works on during a transfer. It owns neither the body nor the stream function, so
// both must outlive the transfer. A null stream means the body is stored, up to the limit.
struct Sink {
    std::string* body;
    std::size_t limit;
    const std::function<bool(std::string_view)>* stream = nullptr;
    bool overflow = false;
    bool streamStopped = false;
};

// curl calls this for each piece of the body. Returning a count other than the one offered ends
// the transfer.
size_t collect(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    size_t bytes = size * count;
    // Streamed pieces go straight to the caller and are not counted against the limit. The view is
    // valid only during the call.
    if (sink->stream) {
        if ((*sink->stream)(std::string_view(data, bytes))) return bytes;
        sink->streamStopped = true;
        return 0;  // makes curl stop with a write error
    }
    // Tested before appending, so the body never grows past the limit. With a limit of 10 and 8
    // bytes held, a piece of 2 fits exactly, while a piece of 3 is dropped whole and stops the
    // transfer.
    if (sink->body->size() + bytes > sink->limit) {
        sink->overflow = true;
        return 0;  // makes curl stop with a write error
    }
    sink->body->append(data, bytes);
    return bytes;
}

// Overflow is looked at before the code, which would only say that writing failed. Codes without a
// case keep the unknown error: CURLE_FAILED_INIT with its detail reads "An unknown error occurred.
// (no transfer handle)".
std::shared_ptr<NSError> errorFor(CURLcode code, bool overflow, const char* detail) {
    long nsCode = NSURLErrorUnknown;
    std::string text = "An unknown error occurred.";
    if (overflow) {
        nsCode = NSURLErrorDataLengthExceedsMaximum;
        text = "The reply is larger than allowed.";
    } else {
        switch (code) {
        case CURLE_ABORTED_BY_CALLBACK:
            nsCode = NSURLErrorCancelled;
            text = "The request was cancelled.";
            break;
        case CURLE_OPERATION_TIMEDOUT:
            nsCode = NSURLErrorTimedOut;
            text = "The request timed out.";
            break;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            nsCode = NSURLErrorCannotFindHost;
            text = "A server with the specified hostname could not be found.";
            break;
        case CURLE_COULDNT_CONNECT:
            nsCode = NSURLErrorCannotConnectToHost;
            text = "Could not connect to the server.";
            break;
        case CURLE_URL_MALFORMAT:
            nsCode = NSURLErrorBadURL;
            text = "The address is not valid.";
            break;
        case CURLE_UNSUPPORTED_PROTOCOL:
            nsCode = NSURLErrorUnsupportedURL;
            text = "The address is not supported.";
            break;
        case CURLE_TOO_MANY_REDIRECTS:
            nsCode = NSURLErrorHTTPTooManyRedirects;
            text = "Too many HTTP redirects.";
            break;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_CERTPROBLEM:
            nsCode = NSURLErrorSecureConnectionFailed;
            text = "A secure connection to the server could not be made.";
            break;
        case CURLE_GOT_NOTHING:
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
        case CURLE_PARTIAL_FILE:
            nsCode = NSURLErrorNetworkConnectionLost;
            text = "The network connection was lost.";
            break;
        default:
            break;
        }
    }
    if (detail && *detail) text += std::string(" (") + detail + ")";
    return NSError::errorWithDomain(NSURLErrorDomain, nsCode, text);
}

// Declared ahead because the entry points below call it; the definition follows in the same
// unnamed namespace.
CurlOutcome perform(const CurlRequest& request, bool followRedirects);

// `data` is the address of the request's `cancelled`. A nonzero result makes curl stop with
// CURLE_ABORTED_BY_CALLBACK, which errorFor() reports as cancelled.
int askCancelled(void* data, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return (*static_cast<const std::function<bool()>*>(data))() ? 1 : 0;
}
}  // namespace

CurlOutcome performCurlGet(const std::string& url, double timeoutSeconds, std::size_t maximumReplyBytes,
                           std::function<bool()> cancelled) {
    CurlRequest request;
    request.url = url;
    request.timeoutSeconds = timeoutSeconds;
    request.maximumReplyBytes = maximumReplyBytes;
    request.cancelled = std::move(cancelled);
    // Redirects are switched on by this argument; perform() does not read the request's own
    // followRedirects.
    return perform(request, true);
}

CurlOutcome performCurlRequest(const CurlRequest& request) { return perform(request, request.followRedirects); }

void initialiseCurlOnce() {
    static std::once_flag once;
    // Threads arriving during the set-up wait here until it is done.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

namespace {
CurlOutcome perform(const CurlRequest& request, bool followRedirects) {
    initialiseCurlOnce();
    CurlOutcome outcome;
    CURL* curl = curl_easy_init();
    if (!curl) {
        outcome.error = errorFor(CURLE_FAILED_INIT, false, "no transfer handle");
        return outcome;
    }
    // At least a millisecond: curl reads 0 as "no timeout at all".
    const double timeoutSeconds = request.timeoutSeconds;
    // 2.5 seconds become 2500; zero, negative, NaN and infinite values all become 1.
    long timeoutMs = std::isfinite(timeoutSeconds) && timeoutSeconds > 0.001 ? long(timeoutSeconds * 1000) : 1;
    CurlReply reply;
    Sink sink{&reply.body, request.maximumReplyBytes, request.onBodyData ? &request.onBodyData : nullptr};
    // Starts empty, so errorFor() adds no brackets when curl writes no detail.
    char detail[CURL_ERROR_SIZE] = {};
    curl_slist* headers = nullptr;
    for (const auto& header : request.headers) headers = curl_slist_append(headers, header.c_str());
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    // A GET sends no body, even if the request holds one.
    if (request.method == "GET") {
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    } else {
        // POSTFIELDS makes this a POST in curl's eyes; CUSTOMREQUEST replaces just the method
        // word, for instance with PUT or DELETE.
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
        // curl keeps the pointer without copying, so the request must stay unchanged until the
        // transfer ends. The explicit size lets the body contain zero bytes.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, long(request.body.size()));
    }
    if (headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // worker threads: no SIGALRM for resolver timeouts
    if (request.onBodyData) {
        // A stream lasts as long as it is wanted; a server silent for the whole timeout is gone.
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        // Counted in whole seconds: 2500 ms gives 2, and 400 ms would give 0, which switches the
        // check off, hence the minimum of 1.
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, std::max(1L, timeoutMs / 1000));
    } else {
        // Covers the whole transfer, connecting included.
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    }
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, followRedirects ? 1L : 0L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    // Keeps other schemes that curl knows, such as file, from being opened, either directly or
    // through a redirect.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, detail);
    if (request.cancelled) {
        // curl calls the progress function only when NOPROGRESS is off.
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, askCancelled);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &request.cancelled);
    }

    CURLcode code = curl_easy_perform(curl);
    if (code == CURLE_OK) {
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.statusCode);
        char* effective = nullptr;
        // The text belongs to the handle, so it is copied before the cleanup below.
        if (curl_easy_getinfo(curl, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK && effective)
            reply.effectiveURL = effective;
        // -1 selects the last request, so after redirects the headers are those of the final
        // reply.
        for (curl_header* field = nullptr; (field = curl_easy_nextheader(curl, CURLH_HEADER, -1, field));) {
            std::string name = field->name;
            for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            reply.headers[name] = field->value;
        }
        outcome.reply = std::move(reply);
    } else {
        // A stream ended by its receiver counts as cancelled; curl's own code and detail would
        // describe a failed write. What had arrived of the body is dropped on errors.
        outcome.error = sink.streamStopped ? errorFor(CURLE_ABORTED_BY_CALLBACK, false, nullptr)
                                           : errorFor(code, sink.overflow, detail);
    }
    // The handle refers to the header list, so it goes first.
    curl_easy_cleanup(curl);
    curl_slist_free_all(headers);
    return outcome;
}
}  // namespace
