#include "engine/io/HttpRequest.h"

#include <algorithm>
#include <cctype>
#include <mutex>

#include "engine/platform/Application.h"
#include "engine/scene/MainThread.h"

namespace engine {

// What the worker's hooks hand to the main thread. One delivery at a time waits in the main-thread
// queue: the hooks post only when none is waiting, so a fast body costs one post per frame.
struct HttpRequest::Shared {
    std::weak_ptr<HttpRequest> owner;
    std::mutex mutex;
    bool posted = false;
    std::vector<std::uint8_t> pending;
    std::map<std::string, std::string> headers;
    bool headersChanged = false;
    std::uint64_t expected = 0;
    long status = 0;          // of the response under way, from its status line
    bool streaming = false;   // the body goes to a receiver
    std::size_t maxBytes = 0; // of the body; 0: no bound
    std::size_t received = 0;
    bool tooLong = false;
    bool finished = false;
    std::string error;
    long code = 0;
};

namespace {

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
std::string ErrorText(const HttpOutcome& outcome) {
    switch (outcome.failure) {
    case HttpFailure::None:
        return outcome.status >= 400 ? "HTTP/1.1 " + std::to_string(outcome.status) + " " + ReasonPhrase(outcome.status)
                                     : std::string();
    case HttpFailure::CannotResolve: return "Cannot resolve destination host";
    case HttpFailure::CannotConnect: return "Cannot connect to destination host";
    case HttpFailure::Timeout: return "Request timeout";
    case HttpFailure::Aborted: return "Request aborted";
    case HttpFailure::Other: break;
    }
    return outcome.summary;
}

// The code of a status line "HTTP/1.1 206 Partial Content"; 0 when there is none.
long StatusOf(const std::string& line) {
    const auto space = line.find(' ');
    return space == std::string::npos ? 0 : std::strtol(line.c_str() + space + 1, nullptr, 10);
}

std::vector<std::shared_ptr<HttpRequest>> g_live; // main thread only: requests under way keep themselves alive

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
    if (!contentType.empty()) r->SetRequestHeader("Content-Type", contentType);
    return r;
}

std::shared_ptr<HttpRequest> HttpRequest::PostForm(std::string url, const WWWForm& form) {
    std::string body;
    for (auto& [name, value] : form.fields()) {
        if (!body.empty()) body += '&';
        body += HttpTransport::Escape(name) + "=" + HttpTransport::Escape(value);
    }
    return Post(std::move(url), std::move(body), "application/x-www-form-urlencoded");
}

void HttpRequest::SetRequestHeader(const std::string& name, const std::string& value) {
    // A header line must not smuggle another one in.
    if (name.find_first_of("\r\n:") != std::string::npos || value.find_first_of("\r\n") != std::string::npos) return;
    headers_.emplace_back(name, value);
}

void HttpRequest::Send() {
    if (sent_) return;
    sent_ = true;
    g_live.push_back(shared_from_this());
    shared_ = std::make_shared<Shared>();
    shared_->owner = shared_from_this();
    if (IsNetworkUrl(url_) && Application::internetReachability() == NetworkReachability::NotReachable) {
        std::lock_guard lock(shared_->mutex);
        shared_->finished = true;
        shared_->error = "No Internet Connection";
        PostDelivery(shared_);
        return;
    }
    HttpExchange exchange;
    exchange.url = url_;
    exchange.method = method_;
    exchange.body = body_out_;
    exchange.headers = headers_;
    exchange.protocols = "http,https,file";
    exchange.maxRedirects = 10;
    exchange.timeoutMillis = timeoutSeconds_ > 0 ? timeoutSeconds_ * 1000L : 0;
    HttpHooks hooks;
    shared_->streaming = static_cast<bool>(receiver_);
    shared_->maxBytes = maxBodyBytes_;
    hooks.body = [shared = shared_](const char* data, std::size_t size) {
        std::lock_guard lock(shared->mutex);
        // An error page is no part of the file a receiver is writing; the status line says what went wrong.
        if (shared->streaming && shared->status >= 300) return true;
        if (shared->maxBytes > 0 && size > shared->maxBytes - shared->received) {
            shared->tooLong = true;
            return false;
        }
        shared->received += size;
        shared->pending.insert(shared->pending.end(), data, data + size);
        PostDelivery(shared);
        return true;
    };
    hooks.header = [shared = shared_](const std::string& name, const std::string& value) {
        std::lock_guard lock(shared->mutex);
        shared->headersChanged = true;
        if (name.empty()) { // a new response (after a redirect) starts clean
            shared->headers.clear();
            shared->expected = 0;
            shared->status = StatusOf(value);
            return;
        }
        if (name == "content-length") shared->expected = std::strtoull(value.c_str(), nullptr, 10);
        shared->headers[name] = value;
    };
    hooks.done = [shared = shared_](HttpOutcome&& outcome) {
        std::lock_guard lock(shared->mutex);
        shared->code = outcome.status;
        shared->error = shared->tooLong ? "Response longer than " + std::to_string(shared->maxBytes) + " bytes"
                                        : ErrorText(outcome);
        shared->finished = true;
        PostDelivery(shared);
    };
    transfer_ = HttpTransport::Start(std::move(exchange), std::move(hooks));
}

void HttpRequest::Abort() {
    if (!sent_ || done_) return;
    if (transfer_) transfer_->Abort();
    std::erase(g_live, shared_from_this());
    done_ = true;
    error_ = "Request aborted";
    completed_ = nullptr; // the receiver may be running this very call: it stays, unused from now on
}

float HttpRequest::Progress() const {
    if (done_) return 1.0f;
    return expected_ ? static_cast<float>(static_cast<double>(delivered_) / static_cast<double>(expected_)) : 0.0f;
}

std::string HttpRequest::GetResponseHeader(const std::string& name) const {
    std::string key = name;
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
    auto it = responseHeaders_.find(key);
    return it == responseHeaders_.end() ? std::string() : it->second;
}

void HttpRequest::Deliver() {
    if (done_) return;
    bool finished;
    {
        std::lock_guard lock(shared_->mutex);
        shared_->posted = false;
        arrived_.clear();
        arrived_.swap(shared_->pending);
        finished = shared_->finished;
        expected_ = shared_->expected;
        responseCode_ = shared_->status;
        if (shared_->headersChanged) {
            responseHeaders_ = shared_->headers;
            shared_->headersChanged = false;
        }
        if (finished) {
            responseCode_ = shared_->code;
            error_ = shared_->error;
        }
    }
    for (std::size_t at = 0; at < arrived_.size() && !done_; at += MaxChunk) {
        const std::size_t n = std::min(MaxChunk, arrived_.size() - at);
        delivered_ += n;
        if (!receiver_) {
            body_.insert(body_.end(), arrived_.begin() + static_cast<std::ptrdiff_t>(at),
                         arrived_.begin() + static_cast<std::ptrdiff_t>(at + n));
        } else if (!receiver_(arrived_.data() + at, n)) {
            // Refused on this side: whatever the worker still finishes is dropped.
            transfer_->Abort();
            finished = true;
            error_ = "Request aborted";
            break;
        }
    }
    if (!done_ && !finished) return;                        // done_: aborted by the receiver itself
    std::shared_ptr<HttpRequest> self = shared_from_this(); // the last reference may go below
    std::erase(g_live, self);
    if (done_) return;
    done_ = true;
    if (completed_) {
        auto completed = std::move(completed_);
        completed(*this);
    }
}

void HttpRequest::PostDelivery(const std::shared_ptr<Shared>& shared) {
    if (shared->posted) return;
    shared->posted = true;
    MainThread::Post([weak = shared->owner] {
        if (auto request = weak.lock()) request->Deliver();
    });
}

void HttpRequest::Shutdown() {
    HttpTransport::Shutdown();
    g_live.clear();
}

} // namespace engine
