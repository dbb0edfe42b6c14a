/*
 * Start queues a transfer under a lock and wakes the worker, whose loop configures a curl handle
 * for it, lets curl move bytes through the Body and Header callbacks into the caller's hooks, and
 * at the end fills the outcome and runs the done hook. Worker creation, Abort and Shutdown meet at
 * g_workerMutex, while the worker's own mutex guards the incoming queue and the stop flag. A
 * handle must leave the multi handle before it is freed, and a transfer leaves the active list
 * before its done hook runs, so that hook may start further transfers.
 */
#include "engine/io/HttpTransport.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <future>
#include <mutex>
#include <thread>

#include "engine/scene/Log.h"

namespace engine {
namespace {

// Large reads keep the worker's share of a fast download small.
constexpr long ReceiveBufferBytes = 64 * 1024;

// Transfers started and not yet through their done hook (or dropped by a shutdown).
std::atomic<std::size_t> g_inFlight{0};

// Runs before the worker makes its multi handle. A worker created after a shutdown finds the flag
// already set, so the global setup is not repeated.
void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

// Worker-side callbacks reach the transfer's private parts through this friend.
struct HttpWorkerAccess {
    static std::size_t Body(char* data, std::size_t size, std::size_t count, void* user) {
        auto* t = static_cast<HttpTransfer*>(user);
        const std::size_t n = size * count;
        // Returning fewer bytes than curl offered makes it end the transfer with
        // CURLE_WRITE_ERROR, which Conclude reports as Aborted. A body hook that returns false
        // takes the same way out.
        if (t->abort_) return 0;
        if (!t->hooks_.body) {
            t->outcome_.body.append(data, n);
            return n;
        }
        return t->hooks_.body(data, n) ? n : 0;
    }

    static std::size_t Header(char* data, std::size_t size, std::size_t count, void* user) {
        auto* t = static_cast<HttpTransfer*>(user);
        const std::size_t n = size * count;
        // Set even when there is no header hook, because the response time-out depends on it. It
        // is not reset, so an interim answer or a redirect ends that wait for good.
        t->responded_ = true;
        if (!t->hooks_.header) return n;
        std::string line(data, n);
        // The blank line that closes a header block has no other character: the search gives npos,
        // npos + 1 wraps to 0, and the whole line is erased. It then has no colon and is passed
        // over below.
        line.erase(line.find_last_not_of("\r\n") + 1);
        if (line.rfind("HTTP/", 0) == 0) {
            t->hooks_.header({}, line);
            return n;
        }
        const auto colon = line.find(':');
        if (colon == std::string::npos) return n;
        std::string name = line.substr(0, colon);
        // "Content-Length: 42" reaches the hook as "content-length" and "42", so receivers can
        // compare names without regard to the server's spelling.
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        std::string value = line.substr(colon + 1);
        value.erase(0, value.find_first_not_of(" \t"));
        value.erase(value.find_last_not_of(" \t") + 1);
        t->hooks_.header(name, value);
        return n;
    }

    // Builds the easy handle from the exchange, or returns null when curl cannot make one. Curl
    // keeps pointers to the transfer, its error buffer and its body, so the transfer must stay at
    // its address and its exchange unchanged until Release.
    static CURL* Configure(HttpTransfer& t) {
        CURL* e = curl_easy_init();
        if (!e) return nullptr;
        const HttpExchange& x = t.exchange_;
        t.easy_ = e;
        curl_easy_setopt(e, CURLOPT_URL, x.url.c_str());
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, x.protocols.c_str());
        // Narrower than the protocols of the first URL: an exchange that may open a file: URL
        // still cannot be redirected to one by a server.
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        if (x.maxRedirects > 0) {
            curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
            curl_easy_setopt(e, CURLOPT_MAXREDIRS, x.maxRedirects);
        }
        if (x.http11) curl_easy_setopt(e, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
        // Keeps curl from using signals for its time-outs, which would affect the whole process
        // rather than this thread.
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_BUFFERSIZE, ReceiveBufferBytes);
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorText_);
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &HttpWorkerAccess::Body);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
        curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &HttpWorkerAccess::Header);
        curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
        curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
        if (x.timeoutMillis > 0) curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, x.timeoutMillis);
        if (x.connectTimeoutMillis > 0) curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, x.connectTimeoutMillis);
        if (x.method != "GET") {
            // Curl does not copy these bytes. The explicit size lets a body hold zero bytes;
            // setting the fields also turns the request into a POST, so any other verb has to be
            // put over it afterwards.
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, x.body.data());
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(x.body.size()));
            if (x.method != "POST") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, x.method.c_str());
        }
        // Without this, curl holds larger bodies back for a "100 Continue" round trip.
        curl_slist* list = curl_slist_append(nullptr, "Expect:");
        for (const auto& [name, value] : x.headers)
            list = curl_slist_append(list, (value.empty() ? name + ":" : name + ": " + value).c_str());
        if (!x.keepAlive) list = curl_slist_append(list, "Connection: close");
        // Curl reads the list during the transfer without copying it, so the transfer keeps it for
        // Release to free.
        t.headerList_ = list;
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, list);
        return e;
    }

    // Fills the outcome and frees the handle; the caller then runs the done hook.
    static void Conclude(HttpTransfer& t, CURLcode result) {
        auto* e = static_cast<CURL*>(t.easy_);
        HttpOutcome& o = t.outcome_;
        // Has to come before Release, while the handle still exists. The status stays 0 when no
        // response code was received.
        curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &o.status);
        // The flag outranks curl's result: a transfer that completed just as it was aborted still
        // reports Aborted.
        if (t.abort_) {
            o.failure = HttpFailure::Aborted;
        } else {
            switch (result) {
            case CURLE_OK: o.failure = HttpFailure::None; break;
            case CURLE_COULDNT_RESOLVE_HOST:
            case CURLE_COULDNT_RESOLVE_PROXY: o.failure = HttpFailure::CannotResolve; break;
            case CURLE_COULDNT_CONNECT: o.failure = HttpFailure::CannotConnect; break;
            case CURLE_OPERATION_TIMEDOUT: o.failure = HttpFailure::Timeout; break;
            case CURLE_ABORTED_BY_CALLBACK:
            case CURLE_WRITE_ERROR: o.failure = HttpFailure::Aborted; break;
            default: o.failure = HttpFailure::Other; break;
            }
        }
        if (o.failure != HttpFailure::None) {
            const CURLcode code = t.abort_ ? CURLE_ABORTED_BY_CALLBACK : result;
            o.summary = curl_easy_strerror(code);
            // The buffer stays empty when the worker itself ends a transfer, as on a response
            // time-out; the general text then serves for both fields.
            o.detail = t.errorText_[0] != '\0' ? std::string(t.errorText_) : o.summary;
        }
        Release(t);
    }

    static CURL* Easy(const HttpTransfer& t) { return static_cast<CURL*>(t.easy_); }

    static void StartResponseClock(HttpTransfer& t) {
        t.responseDue_ =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(t.exchange_.responseTimeoutMillis);
    }
    static bool AwaitsResponse(const HttpTransfer& t) { return t.exchange_.responseTimeoutMillis > 0 && !t.responded_; }
    static std::chrono::steady_clock::time_point ResponseDue(const HttpTransfer& t) { return t.responseDue_; }

    static void Release(HttpTransfer& t) {
        curl_easy_cleanup(static_cast<CURL*>(t.easy_));
        curl_slist_free_all(static_cast<curl_slist*>(t.headerList_));
        t.easy_ = nullptr;
        t.headerList_ = nullptr;
    }

    // Spends the transfer: its hooks are cleared and its outcome is moved into the done hook. The
    // count drops even when there is no hook or the hook throws a std::exception.
    static void RunDone(HttpTransfer& t) {
        auto done = std::move(t.hooks_.done);
        t.hooks_ = {}; // what the hooks hold goes now, not with the last reference to the transfer
        if (done) {
            try {
                done(std::move(t.outcome_));
            } catch (const std::exception& e) {
                // Nobody above the worker could take the exception.
                Log::Error(std::string("HTTP completion failed: ") + e.what());
            }
        }
        // After the hook: what it handed on (a main-thread post) is already visible.
        --g_inFlight;
    }

    // For transfers that never got a curl handle, so there is nothing to release; the caller still
    // runs the done hook or returns the outcome.
    static void Fail(HttpTransfer& t, HttpFailure failure, const char* why) {
        t.outcome_.failure = failure;
        t.outcome_.detail = t.outcome_.summary = why;
    }
};

namespace {

using Access = HttpWorkerAccess;

// One thread drives every transfer through one multi handle; the multi handle owns the connection cache.
class Worker {
public:
    Worker() {
        InitCurlOnce();
        // The multi handle must exist before the thread starts, since the loop uses it at once.
        multi_ = curl_multi_init();
        thread_ = std::thread([this] { Loop(); });
    }
    ~Worker() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        curl_multi_wakeup(multi_);
        // Joined before the multi handle is cleaned up, because the loop uses that handle until it
        // ends and detaches the remaining easy handles on its way out.
        thread_.join();
        curl_multi_cleanup(multi_);
        g_inFlight -= incoming_.size(); // never begun
    }

    bool OnWorker() const { return std::this_thread::get_id() == thread_.get_id(); }

    void Add(std::shared_ptr<HttpTransfer> t) {
        {
            std::lock_guard lock(mutex_);
            incoming_.push_back(std::move(t));
        }
        // Callable from any thread, and not lost if the worker is not yet polling: the next poll
        // then returns at once.
        curl_multi_wakeup(multi_);
    }

    void Wake() { curl_multi_wakeup(multi_); }

private:
    void Begin(std::shared_ptr<HttpTransfer> t) {
        if (t->aborted()) {
            Access::Fail(*t, HttpFailure::Aborted, "Request aborted");
            Access::RunDone(*t);
            return;
        }
        CURL* e = Access::Configure(*t);
        if (!e) {
            Access::Fail(*t, HttpFailure::Other, "cannot create an HTTP request");
            Access::RunDone(*t);
            return;
        }
        // The wait for a response counts from here, when the worker takes the transfer on, not
        // from the call to Start.
        Access::StartResponseClock(*t);
        curl_multi_add_handle(multi_, e);
        active_.push_back(std::move(t));
    }

    // Fills the gap with the last transfer, so the list keeps no order and indices above the gap
    // may change. Callers that scan must therefore go from the end downwards: the transfer moved
    // into the gap has then been checked already.
    void End(std::size_t index, CURLcode result) {
        std::shared_ptr<HttpTransfer> t = std::move(active_[index]);
        active_[index] = std::move(active_.back());
        active_.pop_back();
        curl_multi_remove_handle(multi_, CurlOf(*t));
        Access::Conclude(*t, result);
        Access::RunDone(*t);
    }

    static CURL* CurlOf(const HttpTransfer& t) { return Access::Easy(t); }
    // Up to a second, or until the next response is due.
    int PollMillis() const {
        auto wait = std::chrono::milliseconds(1000);
        const auto now = std::chrono::steady_clock::now();
        for (const auto& t : active_)
            if (Access::AwaitsResponse(*t))
                wait = std::min(wait, std::chrono::ceil<std::chrono::milliseconds>(Access::ResponseDue(*t) - now));
        return static_cast<int>(std::max<std::chrono::milliseconds::rep>(wait.count(), 0));
    }

    std::size_t IndexOf(CURL* e) const {
        for (std::size_t i = 0; i < active_.size(); ++i)
            if (CurlOf(*active_[i]) == e) return i;
        return active_.size();
    }

    void Loop() {
        for (;;) {
            std::vector<std::shared_ptr<HttpTransfer>> arrived;
            {
                // The queue is taken in one swap and the lock dropped before Begin, which can run
                // a done hook; a hook that calls Start locks this same mutex in Add and would
                // otherwise deadlock.
                std::lock_guard lock(mutex_);
                // Leaves before the swap, so transfers still queued stay in incoming_ for the
                // destructor to take off the count.
                if (stop_) break;
                arrived.swap(incoming_);
            }
            for (auto& t : arrived) Begin(std::move(t));
            // An abort takes its transfer off the multi handle now, not at its next byte.
            for (std::size_t i = active_.size(); i-- > 0;)
                if (active_[i]->aborted()) End(i, CURLE_ABORTED_BY_CALLBACK);
            // curl bounds the connection and the whole exchange, not the wait for the answer to begin.
            const auto now = std::chrono::steady_clock::now();
            for (std::size_t i = active_.size(); i-- > 0;)
                if (Access::AwaitsResponse(*active_[i]) && now >= Access::ResponseDue(*active_[i]))
                    End(i, CURLE_OPERATION_TIMEDOUT);

            int running = 0;
            curl_multi_perform(multi_, &running);
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                const std::size_t i = IndexOf(msg->easy_handle);
                // The result is copied into the argument before End removes the handle, after
                // which msg is no longer valid.
                if (i < active_.size()) End(i, msg->data.result);
            }
            // Wakes for socket activity, curl's own timers (time-outs among them), a new transfer or an abort.
            curl_multi_poll(multi_, nullptr, 0, PollMillis(), nullptr);
        }
        for (auto& t : active_) {
            curl_multi_remove_handle(multi_, CurlOf(*t));
            Access::Release(*t);
        }
        // RunDone is not called for these, so their share of the count is taken off here.
        g_inFlight -= active_.size();
        active_.clear();
    }

    CURLM* multi_ = nullptr;
    std::thread thread_;
    std::mutex mutex_;
    bool stop_ = false;
    std::vector<std::shared_ptr<HttpTransfer>> incoming_;
    std::vector<std::shared_ptr<HttpTransfer>> active_; // worker thread only
};

std::mutex g_workerMutex;
std::unique_ptr<Worker> g_worker;

// Creates the worker on first use, and again on the first use after a shutdown.
Worker& TheWorker() {
    std::lock_guard lock(g_workerMutex);
    if (!g_worker) g_worker = std::make_unique<Worker>();
    return *g_worker;
}

} // namespace

void HttpTransfer::Abort() {
    if (abort_.exchange(true)) return;
    // The flag is already set, so the woken loop will see it. Holding the lock keeps Shutdown from
    // taking the worker away between the test and the wake.
    std::lock_guard lock(g_workerMutex);
    if (g_worker) g_worker->Wake();
}

std::shared_ptr<HttpTransfer> HttpTransport::Start(HttpExchange exchange, HttpHooks hooks) {
    auto t = std::make_shared<HttpTransfer>();
    t->exchange_ = std::move(exchange);
    t->hooks_ = std::move(hooks);
    // Counted before the worker can see the transfer: a quick one could finish before Start
    // returns, and the unsigned count would wrap below zero.
    ++g_inFlight;
    TheWorker().Add(t);
    return t;
}

std::size_t HttpTransport::InFlight() { return g_inFlight; }

HttpOutcome HttpTransport::Perform(HttpExchange exchange) {
    Worker& worker = TheWorker();
    if (worker.OnWorker()) {
        // Lives on the stack because curl_easy_perform returns only when the transfer is over. It
        // has no hooks, so the body collects in the outcome, and it is not part of the in-flight
        // count.
        HttpTransfer t;
        t.exchange_ = std::move(exchange);
        CURL* e = Access::Configure(t);
        if (!e) {
            Access::Fail(t, HttpFailure::Other, "cannot create an HTTP request");
            return std::move(t.outcome_);
        }
        Access::Conclude(t, curl_easy_perform(e));
        return std::move(t.outcome_);
    }
    // Shared because std::function needs a copyable callable and a promise can only be moved.
    auto promise = std::make_shared<std::promise<HttpOutcome>>();
    std::future<HttpOutcome> future = promise->get_future();
    HttpHooks hooks;
    hooks.done = [promise](HttpOutcome&& outcome) { promise->set_value(std::move(outcome)); };
    Start(std::move(exchange), std::move(hooks));
    try {
        return future.get();
    } catch (const std::future_error&) {
        // The transport shut down under the transfer.
        HttpOutcome dropped;
        dropped.failure = HttpFailure::Aborted;
        dropped.detail = dropped.summary = "Request aborted";
        return dropped;
    }
}

std::string HttpTransport::Escape(const std::string& text) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // Unsigned, because a negative char is not valid for isalnum and would index outside Hex. The
    // byte 0xC3 splits into 12 and 3 and becomes "%C3"; a space becomes "%20", not "+".
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += Hex[c >> 4];
            out += Hex[c & 15];
        }
    }
    return out;
}

void HttpTransport::Shutdown() {
    std::unique_ptr<Worker> worker;
    {
        std::lock_guard lock(g_workerMutex);
        // Only the pointer is moved under the lock; the worker is destroyed, and its thread
        // joined, after the lock is released. Joining with the lock held would deadlock with a
        // hook that calls Abort or Start, since both need it.
        worker = std::move(g_worker);
    }
}

} // namespace engine
