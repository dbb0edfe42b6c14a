/*
 * Runs web requests on one background thread and hands their results to the main thread. Send
 * copies a request into a Transfer and queues it with the Worker, whose loop drives it through
 * curl while the callbacks fill the Transfer under its mutex. DeliverAll then moves what has
 * gathered into each live request, passes body bytes to the receiver or stores them, and calls the
 * completion at the end. The request and the worker share ownership of the Transfer, so either may
 * let go first. Nothing reaches a caller's callbacks except through DeliverAll.
 */
#include "engine/HttpRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <thread>

#include "engine/Application.h"
#include "engine/Log.h"

namespace engine {

struct HttpRequest::Transfer {
    // Set before the worker sees the transfer, then read only by it.
    std::string url, method, body;
    std::vector<std::pair<std::string, std::string>> headers;
    int timeoutSeconds = 0;
    // Created by Start and freed and nulled by Finish, both on the worker thread.
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    // Unlike its neighbours, the main thread may set this while the transfer runs; the curl
    // callbacks read it without the mutex, so it has to be atomic.
    std::atomic<bool> abort{false};

    // Shared between the worker and the main thread.
    std::mutex mutex;
    // Body bytes received since the last Deliver, which swaps them out.
    std::vector<std::uint8_t> pending;
    std::map<std::string, std::string> responseHeaders;
    // Taken from Content-Length; 0 means unknown, and Progress then stays at 0 until the request
    // is done.
    std::uint64_t expected = 0;
    bool finished = false;
    std::string error;
    long code = 0;
};

namespace {

// Finish builds the error text from the code alone, not from the server's status line. A code not
// listed still gets a text: 418 becomes "HTTP/1.1 418 Error".
const char* ReasonPhrase(long code) {
    switch (code) {
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 409: return "Conflict";
    case 410: return "Gone";
    case 413: return "Payload Too Large";
    case 416: return "Range Not Satisfiable";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    default: return "Error";
    }
}

// The error texts scripts and the download logic compare against.
std::string ErrorText(CURLcode code) {
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST: return "Cannot resolve destination host";
    case CURLE_COULDNT_CONNECT: return "Cannot connect to destination host";
    case CURLE_OPERATION_TIMEDOUT: return "Request timeout";
    // A write error is what curl reports when OnBody takes fewer bytes than it was offered, which
    // it does on abort.
    case CURLE_ABORTED_BY_CALLBACK:
    case CURLE_WRITE_ERROR: return "Request aborted";
    default: return curl_easy_strerror(code);
    }
}

// Runs on the worker thread inside curl_multi_perform. Returning 0 for a non-empty block makes
// curl end the transfer.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<HttpRequest::Transfer*>(user);
    if (t->abort) return 0;
    std::lock_guard lock(t->mutex);
    t->pending.insert(t->pending.end(), data, data + size * count);
    return size * count;
}

// Curl passes one whole header line per call, without a terminating zero. "Content-Length:
// 512\r\n" is stored as "content-length" with "512" and sets expected to 512.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<HttpRequest::Transfer*>(user);
    std::string line(data, size * count);
    auto colon = line.find(':');
    if (colon != std::string::npos) {
        std::string name = line.substr(0, colon);
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        std::string value = line.substr(colon + 1);
        value.erase(0, value.find_first_not_of(" \t"));
        // For a blank value the search gives npos, and npos + 1 wraps to 0, so the whole string is
        // erased.
        value.erase(value.find_last_not_of(" \t\r\n") + 1);
        std::lock_guard lock(t->mutex);
        if (name == "content-length") t->expected = std::strtoull(value.c_str(), nullptr, 10);
        // A header that comes twice keeps its last value.
        t->responseHeaders[name] = value;
    } else if (line.rfind("HTTP/", 0) == 0) {
        std::lock_guard lock(t->mutex); // a new response (after a redirect) starts clean
        t->responseHeaders.clear();
    }
    return size * count;
}

// A non-zero result makes curl abort. This ends transfers that are still connecting or waiting,
// where OnBody is not called.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<HttpRequest::Transfer*>(user)->abort ? 1 : 0;
}

// One thread drives every transfer through a curl multi handle.
class Worker {
public:
    Worker() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi_ = curl_multi_init();
        // Started in the constructor's body so that the members declared after thread_ are
        // initialized before Loop reads them.
        thread_ = std::thread([this] { Loop(); });
    }
    ~Worker() {
        stop_ = true;
        // Cuts the poll short so that the join need not wait it out. The multi handle may go only
        // after the join, since Loop uses it to its last step.
        curl_multi_wakeup(multi_);
        thread_.join();
        curl_multi_cleanup(multi_);
    }

    void Add(std::shared_ptr<HttpRequest::Transfer> t) {
        {
            std::lock_guard lock(mutex_);
            incoming_.push_back(std::move(t));
        }
        // A wakeup sent while the loop is not polling makes its next poll return at once, so a new
        // transfer is not left waiting.
        curl_multi_wakeup(multi_);
    }

    void Wake() { curl_multi_wakeup(multi_); }

private:
    void Start(const std::shared_ptr<HttpRequest::Transfer>& t) {
        CURL* e = curl_easy_init();
        t->easy = e;
        curl_easy_setopt(e, CURLOPT_URL, t->url.c_str());
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https,file");
        // A caller may ask for a file URL, but a redirect may not lead to one.
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, 10L);
        // Keeps curl from using signals for timeouts, which does not work in a program with
        // several threads.
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
        curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, OnHeader);
        curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
        curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, OnProgress);
        curl_easy_setopt(e, CURLOPT_XFERINFODATA, t.get());
        curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
        // Lets Loop get from a finished curl handle back to its Transfer.
        curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
        if (t->timeoutSeconds > 0) curl_easy_setopt(e, CURLOPT_TIMEOUT, static_cast<long>(t->timeoutSeconds));
        if (t->method == "POST") {
            curl_easy_setopt(e, CURLOPT_POST, 1L);
            // Curl keeps this pointer without copying, so the body must stay unchanged until
            // Finish. The explicit size lets it contain zero bytes.
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->body.data());
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->body.size()));
        }
        // A header without a value removes the one curl would add itself; larger posts then do not
        // pause for a "100 Continue" reply.
        t->headerList = curl_slist_append(t->headerList, "Expect:");
        for (auto& [name, value] : t->headers)
            t->headerList = curl_slist_append(t->headerList, (name + ": " + value).c_str());
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headerList);
        active_.push_back(t);
        curl_multi_add_handle(multi_, e);
    }

    // Runs on the worker thread. The code is read before the handle is freed, and the handle
    // leaves the multi handle before its cleanup.
    void Finish(HttpRequest::Transfer* t, CURLcode result) {
        long code = 0;
        curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &code);
        std::string error;
        // An abort outranks a curl error, and that outranks the status. Curl counts a 404 as
        // success, so statuses from 400 up are turned into errors here.
        if (t->abort) error = "Request aborted";
        else if (result != CURLE_OK) error = ErrorText(result);
        else if (code >= 400) error = "HTTP/1.1 " + std::to_string(code) + " " + ReasonPhrase(code);
        curl_multi_remove_handle(multi_, t->easy);
        curl_easy_cleanup(t->easy);
        curl_slist_free_all(t->headerList);
        t->easy = nullptr;
        t->headerList = nullptr;
        {
            std::lock_guard lock(t->mutex);
            t->code = code;
            t->error = std::move(error);
            t->finished = true;
        }
        // May destroy the Transfer along with its mutex, so it comes last and after the lock is
        // released.
        std::erase_if(active_, [t](auto& a) { return a.get() == t; });
    }

    void Loop() {
        while (!stop_) {
            std::vector<std::shared_ptr<HttpRequest::Transfer>> incoming;
            {
                std::lock_guard lock(mutex_);
                // Swapped out so that Add is not blocked while the handles are set up.
                incoming.swap(incoming_);
            }
            for (auto& t : incoming) Start(t);
            int running = 0;
            curl_multi_perform(multi_, &running);
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                HttpRequest::Transfer* t = nullptr;
                curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
                // The message becomes invalid once Finish removes the handle; its result is read
                // before the call.
                Finish(t, msg->data.result);
            }
            // Sleeps until a socket is ready, a wakeup comes or 50 ms have passed.
            curl_multi_poll(multi_, nullptr, 0, 50, nullptr);
        }
        // Iterates over a copy, because Finish erases from active_.
        for (auto& t : std::vector(active_)) {
            t->abort = true;
            Finish(t.get(), CURLE_ABORTED_BY_CALLBACK);
        }
    }

    CURLM* multi_ = nullptr;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::vector<std::shared_ptr<HttpRequest::Transfer>> incoming_;
    // Touched only by the worker thread, so it needs no lock. It keeps each Transfer alive while
    // curl holds raw pointers to it.
    std::vector<std::shared_ptr<HttpRequest::Transfer>> active_;
};

std::mutex g_workerMutex;
std::unique_ptr<Worker> g_worker;
std::vector<std::shared_ptr<HttpRequest>> g_live; // main thread only

// Creates the worker on first use, and again if a request is sent after Shutdown.
Worker& TheWorker() {
    std::lock_guard lock(g_workerMutex);
    if (!g_worker) g_worker = std::make_unique<Worker>();
    return *g_worker;
}

// Percent-encodes each byte outside the unreserved set: "a b" becomes "a%20b". The unsigned char
// keeps c >> 4 within 0 to 15 for bytes above 127.
std::string UrlEncode(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

bool IsNetworkUrl(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }

} // namespace

std::shared_ptr<HttpRequest> HttpRequest::Get(std::string url) {
    std::shared_ptr<HttpRequest> r(new HttpRequest());
    r->url_ = std::move(url);
    return r;
}

std::shared_ptr<HttpRequest> HttpRequest::Post(std::string url, std::string body, std::string contentType) {
    auto r = Get(std::move(url));
    r->method_ = "POST";
    r->body_out_ = std::move(body);
    // Goes through the same check as other headers, so a type containing a line break is dropped.
    if (!contentType.empty()) r->SetRequestHeader("Content-Type", contentType);
    return r;
}

// Fields go out in the map's key order: a = "1 2" and b = "x&y" give "a=1%202&b=x%26y".
std::shared_ptr<HttpRequest> HttpRequest::PostForm(std::string url, const std::map<std::string, std::string>& fields) {
    std::string body;
    for (auto& [name, value] : fields) {
        if (!body.empty()) body += '&';
        body += UrlEncode(name) + "=" + UrlEncode(value);
    }
    return Post(std::move(url), std::move(body), "application/x-www-form-urlencoded");
}

void HttpRequest::SetRequestHeader(const std::string& name, const std::string& value) {
    // A header line must not smuggle another one in.
    if (name.find_first_of("\r\n:") != std::string::npos || value.find_first_of("\r\n") != std::string::npos) return;
    // Repeated names are sent as separate lines. Headers set after Send have no effect, since Send
    // copies the list.
    headers_.emplace_back(name, value);
}

void HttpRequest::Send() {
    if (sent_) return;
    sent_ = true;
    // Keeps the request alive until it is done even if the caller drops it; shared_from_this needs
    // it to be owned by a shared_ptr, as the factories arrange.
    g_live.push_back(shared_from_this());
    transfer_ = std::make_shared<Transfer>();
    if (IsNetworkUrl(url_) && Application::internetReachability() == NetworkReachability::NotReachable) {
        // The worker never sees this transfer, so no lock is needed. The failure is reported by
        // the next DeliverAll, not from inside Send.
        transfer_->finished = true;
        transfer_->error = "No Internet Connection";
        return;
    }
    transfer_->url = url_;
    transfer_->method = method_;
    transfer_->body = body_out_;
    transfer_->headers = headers_;
    transfer_->timeoutSeconds = timeoutSeconds_;
    TheWorker().Add(transfer_);
}

// Only raises the flag; the request counts as done when Deliver next sees it. Does nothing before
// Send or after completion.
void HttpRequest::Abort() {
    if (!transfer_ || done_) return;
    transfer_->abort = true;
    TheWorker().Wake();
}

float HttpRequest::Progress() const {
    if (done_) return 1.0f;
    return expected_ ? static_cast<float>(static_cast<double>(delivered_) / static_cast<double>(expected_)) : 0.0f;
}

// Names are lowered to match how OnHeader stores them. A missing header and an empty one both give
// an empty string.
std::string HttpRequest::GetResponseHeader(const std::string& name) const {
    std::string key = name;
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
    auto it = responseHeaders_.find(key);
    return it == responseHeaders_.end() ? std::string() : it->second;
}

void HttpRequest::Deliver() {
    std::vector<std::uint8_t> chunk;
    bool finished;
    {
        std::lock_guard lock(transfer_->mutex);
        chunk.swap(transfer_->pending);
        // Read under the same lock as the swap: once finished is true, the chunk holds the last of
        // the body.
        finished = transfer_->finished;
        expected_ = transfer_->expected;
        responseHeaders_ = transfer_->responseHeaders;
        if (finished) {
            responseCode_ = transfer_->code;
            error_ = transfer_->error;
        }
    }
    bool refused = false;
    // Runs without the lock, so a slow receiver does not stall the worker. Two and a half times
    // MaxChunk arrives as two full pieces and a half one.
    for (std::size_t at = 0; at < chunk.size() && !refused; at += MaxChunk) {
        std::size_t n = std::min(MaxChunk, chunk.size() - at);
        delivered_ += n;
        if (!receiver_) {
            body_.insert(body_.end(), chunk.begin() + static_cast<std::ptrdiff_t>(at),
                         chunk.begin() + static_cast<std::ptrdiff_t>(at + n));
        } else if (!receiver_(chunk.data() + at, n)) {
            refused = true;
        }
    }
    if (refused || transfer_->abort) {
        // Ended on this side: whatever the worker still finishes is dropped.
        Abort();
        finished = true;
        error_ = "Request aborted";
    }
    if (!finished) return;
    // Set after the Abort above, which would return early otherwise, and before the completion,
    // which thus sees a finished request.
    done_ = true;
    if (completed_) {
        // Moved to a local so that its captures, which may hold this very request, are released
        // after the call.
        auto completed = std::move(completed_);
        completed(*this);
    }
}

void HttpRequest::DeliverAll() {
    if (g_live.empty()) return;
    auto live = g_live; // a completion may start new requests
    for (auto& r : live)
        if (!r->done_) r->Deliver();
    std::erase_if(g_live, [](auto& r) { return r->done_; });
}

void HttpRequest::Shutdown() {
    std::unique_ptr<Worker> worker;
    {
        std::lock_guard lock(g_workerMutex);
        // Moved out under the lock but destroyed outside it, so the join does not hold the mutex.
        // Requests still live are then dropped without their completion being called.
        worker = std::move(g_worker);
    }
    worker.reset();
    g_live.clear();
}

} // namespace engine
