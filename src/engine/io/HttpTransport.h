// The process's one HTTP transport: every transfer runs on a single worker thread over one libcurl multi
// handle, so connections to a host are kept and reused between requests. A caller either waits for the
// outcome (Perform) or hands hooks that run on the worker (Start); HttpRequest builds the main-thread
// requests on those hooks.
#pragma once
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// What to send.
struct HttpExchange {
    std::string url;
    std::string method = "GET"; // "POST" sends `body`; any other verb is sent as it stands
    std::string body;
    // "Name: value" lines; an empty value removes the header curl would add by itself.
    std::vector<std::pair<std::string, std::string>> headers;
    std::string protocols = "http,https";
    long timeoutMillis = 0;        // the whole exchange; 0: none
    long connectTimeoutMillis = 0; // 0: curl's own
    // From the start until the response's first byte (connecting and the server's thinking); 0: none.
    // Started transfers only: a Perform inside a hook has the whole-exchange bound alone.
    long responseTimeoutMillis = 0;
    long maxRedirects = 0;         // 0: redirects are answers, not followed
    bool http11 = false;           // never negotiate a later version
    bool keepAlive = true;         // false: "Connection: close"
};

enum class HttpFailure { None, CannotResolve, CannotConnect, Timeout, Aborted, Other };

// How a transfer ended. `failure` None means an answer arrived (of any status).
struct HttpOutcome {
    HttpFailure failure = HttpFailure::None;
    std::string detail;  // the clearest text curl has for the failure
    std::string summary; // curl's general text for the failure's kind
    long status = 0;
    std::string body; // collected only when the exchange has no body hook
};

// What the worker calls for one transfer, all on the worker thread.
struct HttpHooks {
    // Each piece of the body; returning false stops the transfer (it ends Aborted).
    std::function<bool(const char* data, std::size_t size)> body;
    // Each response header with a lower-case name; a status line (a new response after a redirect or an
    // interim answer) arrives as an empty name with the line as value.
    std::function<void(const std::string& name, const std::string& value)> header;
    // Once, at the end.
    std::function<void(HttpOutcome&& outcome)> done;
};

// A transfer under way; Abort stops it from any thread (its done hook still runs, with Aborted).
class HttpTransfer {
public:
    void Abort();
    bool aborted() const { return abort_; }

private:
    friend class HttpTransport;
    friend struct HttpWorkerAccess;
    HttpExchange exchange_;
    HttpHooks hooks_;
    std::atomic<bool> abort_{false};
    std::chrono::steady_clock::time_point responseDue_; // worker only: set while the response is awaited
    bool responded_ = false;                            // worker only
    void* easy_ = nullptr;
    void* headerList_ = nullptr;
    char errorText_[256] = {};
    HttpOutcome outcome_;
};

class HttpTransport {
public:
    HttpTransport() = delete;

    // Starts a transfer on the worker; the hooks run there.
    static std::shared_ptr<HttpTransfer> Start(HttpExchange exchange, HttpHooks hooks);
    // Sends and waits for the outcome. On the worker thread itself (inside a hook) the transfer runs
    // there directly, holding the others up, rather than waiting on itself for ever.
    static HttpOutcome Perform(HttpExchange exchange);
    // Stops the worker; transfers still under way are dropped without their done hook.
    static void Shutdown();
    // Transfers started and not yet through their done hook; any thread.
    static std::size_t InFlight();

    // Percent-encoding of a query or form value: every byte but letters, digits and "-._~".
    static std::string Escape(const std::string& text);
};

} // namespace engine
