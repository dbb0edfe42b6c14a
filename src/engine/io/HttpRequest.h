// Web requests of the main thread: GET and POST (raw body or form), request headers, a time-out, and a
// streaming receiver that gets the body in chunks of at most 4096 bytes on the main thread. The
// transfers run on the HTTP transport's worker, which hands received bytes and completions over through
// the main-thread queue (at most one waiting delivery per request).
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/io/HttpTransport.h"
#include "engine/scene/AsyncOperation.h"
#include "engine/io/WWWForm.h"

namespace engine {

class HttpRequest : public AsyncOperation, public std::enable_shared_from_this<HttpRequest> {
public:
    static constexpr std::size_t MaxChunk = 4096;

    static std::shared_ptr<HttpRequest> Get(std::string url);
    static std::shared_ptr<HttpRequest> Post(std::string url, std::string body, std::string contentType);
    static std::shared_ptr<HttpRequest> PostForm(std::string url, const WWWForm& form);

    void SetRequestHeader(const std::string& name, const std::string& value);
    // Seconds for the whole transfer; 0 means none.
    void SetTimeout(int seconds) { timeoutSeconds_ = seconds; }
    // The longest body taken; a longer one ends the request with an error. 0 means none.
    void SetMaxBodyBytes(std::size_t bytes) { maxBodyBytes_ = bytes; }
    // Called on the main thread with each piece of the body; returning false aborts the request. The body
    // of an answer with an error status never reaches a receiver. Without a receiver the body is kept
    // and read with data() / text().
    void SetReceiver(std::function<bool(const std::uint8_t*, std::size_t)> receiver) {
        receiver_ = std::move(receiver);
    }
    // Called on the main thread once, when the request has finished or failed.
    void SetOnCompleted(std::function<void(HttpRequest&)> completed) { completed_ = std::move(completed); }

    // Starts the transfer; the request keeps itself alive until it is done.
    void Send();
    // Ends the request at once: no byte reaches the receiver after it and the completion is not called;
    // error() reads "Request aborted".
    void Abort();

    bool IsDone() const override { return done_; }
    float Progress() const override;
    const std::string& url() const { return url_; }
    // The error text, empty on success. HTTP statuses of 400 and above count as errors
    // ("HTTP/1.1 404 Not Found").
    const std::string& error() const { return error_; }
    // The status of the answer; known from the first piece of its body on (0 for a file).
    long responseCode() const { return responseCode_; }
    const std::vector<std::uint8_t>& data() const { return body_; }
    std::string text() const { return std::string(body_.begin(), body_.end()); }
    std::string GetResponseHeader(const std::string& name) const;
    std::uint64_t downloadedBytes() const { return delivered_; }
    // Total size announced by the server (Content-Length), or 0.
    std::uint64_t expectedBytes() const { return expected_; }

    // Aborts every transfer and stops the worker.
    static void Shutdown();

private:
    struct Shared;
    // Hands received bytes and the completion over; run from the main-thread queue.
    void Deliver();
    // Worker side, with the shared state locked: asks for a delivery unless one is waiting.
    static void PostDelivery(const std::shared_ptr<Shared>& shared);

    HttpRequest() = default;

    std::string url_;
    std::string method_ = "GET";
    std::string body_out_;
    std::vector<std::pair<std::string, std::string>> headers_;
    int timeoutSeconds_ = 0;
    std::size_t maxBodyBytes_ = 0;
    std::function<bool(const std::uint8_t*, std::size_t)> receiver_;
    std::function<void(HttpRequest&)> completed_;

    bool sent_ = false;
    bool done_ = false;
    std::string error_;
    long responseCode_ = 0;
    std::vector<std::uint8_t> body_;
    std::uint64_t delivered_ = 0;
    std::uint64_t expected_ = 0;
    std::map<std::string, std::string> responseHeaders_;
    std::vector<std::uint8_t> arrived_; // the last frame's bytes; kept to reuse its capacity
    std::shared_ptr<Shared> shared_;
    std::shared_ptr<HttpTransfer> transfer_;
};

} // namespace engine
