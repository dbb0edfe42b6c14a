/*
 * Starts a headless browser as a child process and talks to it in NUL-terminated JSON messages
 * over a socket pair. A reader thread cuts the incoming bytes into messages and posts them to the
 * main thread, where the session matches replies to commands by id and passes page calls to
 * registered handlers. Commands for the page queue up until the page is attached, then go out
 * ahead of the navigation. The view owns the session; the reader and the callbacks hold weak
 * pointers, so whatever arrives after Close finds nothing to act on.
 */
#include "engine/web/WebView.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "engine/scene/Log.h"
#include "engine/scene/MainThread.h"

extern char** environ;

namespace engine {
namespace {

using nlohmann::json;

// The page calls name(value); the protocol's binding takes one string, so a small wrapper made for
// every document turns the value into JSON text first.
const std::string BindingPrefix = "__halvor_";

// A function-local static exists from its first use, whatever the order of static initialisation.
// Empty means that PATH is searched.
std::string& BrowserSetting() {
    static std::string path;
    return path;
}

// A launcher script (Debian's chromium-headless-shell runs /usr/lib/chromium/... without exec) would
// be our child in the browser's place: its death, or a kill of its pid, would leave the browser
// running past our notice. So the program the script names is started itself.
std::string ProgramOf(const std::string& path) {
    std::ifstream file(path);
    std::string shebang;
    // A file that cannot be read, or does not begin with #!, is taken to be the program itself.
    // Reading this line also moves past the interpreter's path, so the search below cannot pick
    // the shell.
    if (!std::getline(file, shebang) || shebang.rfind("#!", 0) != 0) return path;
    // Words are split at white space and looked at when they begin with a slash, so a quoted path
    // does not match. The word must also be executable and begin with the ELF mark, which passes
    // over directories, data files and further scripts.
    for (std::string word; file >> word;) {
        if (word.front() != '/') continue;
        std::ifstream named(word);
        char magic[4] = {};
        if (::access(word.c_str(), X_OK) == 0 && named.read(magic, 4) && std::memcmp(magic, "\x7f" "ELF", 4) == 0)
            return word;
    }
    return path;
}

std::string FindBrowser() {
    if (!BrowserSetting().empty()) return ProgramOf(BrowserSetting());
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    // The last entry has no colon after it, so a failed find is cut to the string's length. For
    // "/usr/bin:/bin" the entries are 0 to 8 and 9 to 13; start then becomes 14, past the size of
    // 13, and the loop ends.
    for (std::size_t start = 0; start <= dirs.size();) {
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        const std::filesystem::path candidate =
            std::filesystem::path(dirs.substr(start, end - start)) / "chromium-headless-shell";
        if (::access(candidate.c_str(), X_OK) == 0) return ProgramOf(candidate.string());
        start = end + 1;
    }
    return {};
}

// EVP_DecodeBlock writes three bytes for each four characters and counts padding as zero bytes, so
// the padding has to be taken off the size by hand: "QQ==" decodes to 3 bytes, less two for the
// equals signs, leaves 1. Malformed text gives an empty result.
std::vector<std::uint8_t> DecodeBase64(const std::string& text) {
    std::vector<std::uint8_t> bytes(text.size() / 4 * 3 + 3);
    const int n = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                  static_cast<int>(text.size()));
    if (n < 0) return {};
    std::size_t size = static_cast<std::size_t>(n);
    for (auto it = text.rbegin(); it != text.rend() && *it == '=' && size > 0; ++it) --size;
    bytes.resize(size);
    return bytes;
}

// Dumping the names as JSON quotes and escapes them for use inside the script. For "save" the page
// gets window["save"], which calls window["__halvor_save"] with the text. An undefined value is
// sent as null, because JSON.stringify(undefined) yields no string and the binding accepts nothing
// else.
std::string WrapperSource(const std::string& name) {
    const std::string quoted = json(name).dump();
    const std::string binding = json(BindingPrefix + name).dump();
    return "window[" + quoted + "] = function (v) { window[" + binding +
           "](JSON.stringify(v === undefined ? null : v)); };";
}

std::string HowItEnded(int status) {
    if (WIFSIGNALED(status)) {
        const int signal = WTERMSIG(status);
        const char* name = ::strsignal(signal);
        return "was killed by signal " + std::to_string(signal) + (name ? std::string(" (") + name + ")" : "");
    }
    if (WIFEXITED(status)) return "exited with status " + std::to_string(WEXITSTATUS(status));
    return "ended";
}

// Shaped like the protocol's own error reply, so callbacks need no separate case for a dead
// browser: Evaluate reports the message, and CaptureFrame finds no "result" and hands over null.
const nlohmann::json Gone = {{"error", {{"message", "the browser has ended"}}}};

} // namespace

// The reader thread uses the socket and a weak pointer to the session, and leaves the other fields
// to the main thread, which is why there is no lock. After the browser's death the object stays in
// the view with pid -1, so later calls are still answered.
struct WebView::Session {
    pid_t pid = -1; // -1 once reaped
    std::string browser;
    int fd = -1; // our end: commands out, messages in
    std::thread reader;
    std::filesystem::path profile;

    // Main thread only.
    int nextId = 1;
    // Keyed by command id. A command sent without a callback has no entry, and its answer is
    // dropped on arrival.
    std::map<int, std::function<void(const json&)>> replies;
    std::string sessionId;
    std::vector<std::pair<json, std::function<void(const json&)>>> waiting; // until the page is attached
    std::string url;
    int width = 0, height = 0;
    bool loaded = false;
    std::map<std::string, std::function<void(const std::string&)>> functions;

    // The appended NUL ends the message for the browser and is counted in the size. A send may
    // take just part of the text, hence the loop; MSG_NOSIGNAL turns a closed socket into an error
    // return where SIGPIPE would otherwise end the engine.
    void Write(const json& message) const {
        const std::string text = message.dump() + '\0';
        for (std::size_t sent = 0; sent < text.size();) {
            const ssize_t n = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return; // the browser is gone; its replies never come
            sent += static_cast<std::size_t>(n);
        }
    }

    // A page command given before attachment is stored without an id; Attached passes it through
    // here again, and it is numbered when it is really sent. Commands to the browser itself set
    // onPage to false, since they are what obtains the session id and would otherwise wait for
    // themselves.
    void Command(const std::string& method, json params, std::function<void(const json&)> reply, bool onPage = true) {
        if (pid < 0) { // the browser is gone: nothing would ever answer
            if (reply) reply(Gone);
            return;
        }
        json message = {{"method", method}, {"params", std::move(params)}};
        if (onPage && sessionId.empty()) {
            waiting.emplace_back(std::move(message), std::move(reply));
            return;
        }
        const int id = nextId++;
        message["id"] = id;
        if (onPage) message["sessionId"] = sessionId;
        if (reply) replies[id] = std::move(reply);
        Write(message);
    }

    // The page is navigated once every command sent before it has been answered, so the functions of
    // ours exist before the page's first script runs.
    void Attached(std::string id, const std::shared_ptr<Session>& self) {
        // Set before the queue is replayed, or Command would put the same messages back in the
        // queue.
        sessionId = std::move(id);
        auto queued = std::move(waiting);
        waiting.clear();
        // One more than the queue, for the screen size command below. With the two enable commands
        // and one registered function (three commands) the queue holds 5, so the sixth answer
        // brings the count to 0 and starts the navigation. An error answer counts too.
        auto outstanding = std::make_shared<std::size_t>(queued.size() + 1);
        // These callbacks are stored in the session's own replies; a strong pointer in them would
        // form a cycle and keep the session alive.
        std::weak_ptr<Session> weak = self;
        auto answered = [weak, outstanding](auto&& reply) {
            return [weak, outstanding, reply = std::move(reply)](const json& message) {
                if (reply) reply(message);
                auto session = weak.lock();
                if (session && --*outstanding == 0) session->Command("Page.navigate", {{"url", session->url}}, {});
            };
        };
        Command("Emulation.setDeviceMetricsOverride",
                {{"width", width}, {"height", height}, {"deviceScaleFactor", 1}, {"mobile", false}},
                answered(std::function<void(const json&)>{}));
        for (auto& [message, reply] : queued) Command(message["method"], message["params"], answered(std::move(reply)));
    }

    void Receive(const std::string& text) {
        // With exceptions turned off, malformed text comes back as a discarded value and is
        // skipped.
        const json message = json::parse(text, nullptr, false);
        if (message.is_discarded()) return;
        if (message.contains("id")) {
            auto it = replies.find(message["id"].get<int>());
            if (it == replies.end()) return;
            // The callback is taken out of the map before it runs, because it may send commands
            // that add entries of their own, as the attach and navigate steps do.
            auto reply = std::move(it->second);
            replies.erase(it);
            reply(message);
            return;
        }
        const std::string method = message.value("method", "");
        const json& params = message.contains("params") ? message["params"] : json::object();
        if (method == "Page.loadEventFired") {
            loaded = true;
        } else if (method == "Runtime.bindingCalled") {
            const std::string name = params.value("name", "");
            // Bindings without our prefix are not ours. "__halvor_save" is looked up as "save",
            // and the payload is already the JSON text made by the wrapper.
            if (name.rfind(BindingPrefix, 0) != 0) return;
            auto it = functions.find(name.substr(BindingPrefix.size()));
            if (it != functions.end()) it->second(params.value("payload", "null"));
        }
    }

    // Our end of the pipe closed: the browser died (or closed it, which leaves it of no use). It is
    // reaped, said once, and every call still waiting is answered, so that nobody waits for ever.
    void Ended() {
        if (pid < 0) return; // stopped by us
        // The pipe closes while the process is still on its way out: a moment to finish, then it is
        // made to.
        int status = 0;
        // waitpid gives 0 while the process still runs, so this waits up to 200 times 5 ms, about
        // a second, on the main thread. Only a result of 0 leads to the kill; -1 ends the loop as
        // well.
        pid_t reaped = 0;
        for (int i = 0; i < 200 && (reaped = ::waitpid(pid, &status, WNOHANG)) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (reaped == 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
        }
        Log::Error("web view: the browser " + browser + " (pid " + std::to_string(pid) + ") " + HowItEnded(status) +
                   "; the next page opened starts a new one");
        // Cleared before the callbacks run: one that sends a further command gets Gone at once,
        // where it would otherwise join a list that nobody answers any more.
        pid = -1;
        loaded = false;
        auto pending = std::move(replies);
        replies.clear();
        auto queued = std::move(waiting);
        waiting.clear();
        for (auto& [id, reply] : pending) reply(Gone);
        for (auto& [message, reply] : queued)
            if (reply) reply(Gone);
    }

    // The order matters. The shutdown wakes a reader blocked in recv, so the join can finish; the
    // descriptor is closed after the join, so its number cannot be reused while the reader still
    // has it. The profile goes last, when the browser has been reaped and no longer writes there.
    // If Ended has already reaped the browser, pid is -1 and no signal is sent to a number that
    // may belong to another process.
    void Stop() {
        if (fd >= 0) ::shutdown(fd, SHUT_RDWR);
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
            pid = -1;
        }
        if (reader.joinable()) reader.join();
        if (fd >= 0) ::close(fd);
        fd = -1;
        std::error_code ignored;
        if (!profile.empty()) std::filesystem::remove_all(profile, ignored);
    }
};

namespace {

// Reads the browser's NUL-separated messages and hands each to the main thread, and then the end of
// the pipe.
void ReadMessages(int fd, std::weak_ptr<WebView::Session> owner) {
    std::string buffer;
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            MainThread::Post([owner] {
                if (auto session = owner.lock()) session->Ended();
            });
            return;
        }
        buffer.append(chunk, static_cast<std::size_t>(n));
        std::size_t start = 0;
        // A read may end anywhere in a message. From {"id":1}, a NUL and {"id" the first message
        // is posted and the tail stays in the buffer until the next read completes it.
        for (std::size_t end; (end = buffer.find('\0', start)) != std::string::npos; start = end + 1) {
            MainThread::Post([owner, text = buffer.substr(start, end - start)] {
                if (auto session = owner.lock()) session->Receive(text);
            });
        }
        buffer.erase(0, start);
    }
}

} // namespace

WebView::WebView() = default;
WebView::~WebView() { Close(); }

void WebView::SetBrowserPath(std::string path) { BrowserSetting() = std::move(path); }

// Returns as soon as the process is started; attaching and loading follow through replies on the
// main thread, so Loaded is still false here. An earlier session is ended first, and a failed
// start leaves the view without one.
bool WebView::Open(const std::string& url, int width, int height) {
    Close();
    const std::string browser = FindBrowser();
    if (browser.empty()) {
        Log::Error("web view: no browser (chromium-headless-shell) found; the view stays blank");
        return false;
    }
    // One socket serves both ways: the browser reads commands on descriptor 3 and writes to 4, both
    // its end of the pair; ours sends the commands and receives the messages.
    int pair[2];
    // Close-on-exec keeps both ends out of other child processes the engine starts. One that held
    // the browser's end open would keep the reader from seeing the browser's death.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) return false;
    // Above 4, so that moving it to 3 and 4 in the child always makes fresh, inherited descriptors.
    const int childEnd = ::fcntl(pair[1], F_DUPFD_CLOEXEC, 10);
    ::close(pair[1]);
    pair[1] = childEnd;
    auto session = std::make_shared<Session>();
    // Each session gets a fresh profile directory, so two views do not share browser state; Stop
    // deletes it.
    char profileTemplate[] = "/tmp/halvor-webview-XXXXXX";
    if (::mkdtemp(profileTemplate)) session->profile = profileTemplate;

    std::vector<std::string> args = {browser,
                                     "--headless",
                                     "--remote-debugging-pipe",
                                     "--disable-gpu",
                                     "--no-first-run",
                                     "--disable-background-networking",
                                     "--disable-component-update",
                                     "--disable-sync",
                                     "--hide-scrollbars",
                                     "--user-data-dir=" + session->profile.string(),
                                     "about:blank"};
    if (::geteuid() == 0) args.insert(args.begin() + 1, "--no-sandbox"); // Chromium refuses root otherwise
    // These pointers lead into the strings of args, so args must not change between here and the
    // spawn.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pair[1], 3);
    posix_spawn_file_actions_adddup2(&actions, pair[1], 4);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int spawned = ::posix_spawn(&session->pid, browser.c_str(), &actions, nullptr, argv.data(), environ);
    // Our copy of the browser's end is closed as well, whether or not the spawn worked: while it
    // stayed open, recv would not report the end of the stream.
    posix_spawn_file_actions_destroy(&actions);
    ::close(pair[1]);
    if (spawned != 0) {
        ::close(pair[0]);
        Log::Error("web view: cannot start " + browser + "; the view stays blank");
        return false;
    }
    session->fd = pair[0];
    session->browser = browser;
    session->url = url;
    session->width = width;
    session->height = height;
    session->reader = std::thread(ReadMessages, session->fd, std::weak_ptr<Session>(session));
    session_ = session;

    std::weak_ptr<Session> weak = session;
    // Two steps lead to the page: the first reply names the new target, and attaching to it with
    // "flatten" yields the session id that page commands then carry on this same connection.
    session->Command(
        "Target.createTarget", {{"url", "about:blank"}},
        [weak](const json& reply) {
            auto s = weak.lock();
            if (!s || !reply.contains("result")) return;
            s->Command(
                "Target.attachToTarget", {{"targetId", reply["result"]["targetId"]}, {"flatten", true}},
                [weak](const json& attached) {
                    auto s2 = weak.lock();
                    if (s2 && attached.contains("result")) s2->Attached(attached["result"]["sessionId"], s2);
                },
                false);
        },
        false);
    // Both wait in the queue until Attached. They switch on the events that Receive handles: the
    // load event comes from Page, the binding calls from Runtime.
    session->Command("Page.enable", json::object(), {});
    session->Command("Runtime.enable", json::object(), {});
    return true;
}

bool WebView::IsOpen() const { return session_ && session_->pid > 0; }
int WebView::BrowserPid() const { return IsOpen() ? session_->pid : -1; }
bool WebView::Loaded() const { return session_ && session_->loaded; }

// Needs an open session, and the functions belong to it: after another Open they must be
// registered again. Registering a name twice replaces the handler.
void WebView::RegisterFunction(const std::string& name, std::function<void(const std::string&)> handler) {
    if (!session_) return;
    session_->functions[name] = std::move(handler);
    session_->Command("Runtime.addBinding", {{"name", BindingPrefix + name}}, {});
    session_->Command("Page.addScriptToEvaluateOnNewDocument", {{"source", WrapperSource(name)}}, {});
    session_->Command("Runtime.evaluate", {{"expression", WrapperSource(name)}}, {}); // the page already open
}

void WebView::Evaluate(const std::string& script, std::function<void(const std::string&, const std::string&)> done) {
    if (!session_) {
        done("", "no browser");
        return;
    }
    // A promise is awaited, so its settled value is what comes back. The script 1 + 1 gives the
    // text 2, a string keeps its JSON quotes, and a result without a value, such as undefined,
    // becomes null.
    session_->Command("Runtime.evaluate", {{"expression", script}, {"returnByValue", true}, {"awaitPromise", true}},
                      [done = std::move(done)](const json& reply) {
                          if (reply.contains("error")) return done("", reply["error"].value("message", "error"));
                          const json& result = reply["result"];
                          if (result.contains("exceptionDetails")) {
                              const json& details = result["exceptionDetails"];
                              return done("", details.contains("exception")
                                                  ? details["exception"].value("description", "exception")
                                                  : details.value("text", "exception"));
                          }
                          done(result["result"].contains("value") ? result["result"]["value"].dump() : "null", "");
                      });
}

void WebView::CaptureFrame(std::function<void(std::shared_ptr<Texture>)> done) {
    if (!session_) {
        done(nullptr);
        return;
    }
    session_->Command("Page.captureScreenshot", {{"format", "png"}}, [done = std::move(done)](const json& reply) {
        if (!reply.contains("result")) return done(nullptr);
        const auto bytes = DecodeBase64(reply["result"].value("data", ""));
        done(Texture::DecodePng("WebView", bytes));
    });
}

// Callbacks still waiting for a reply are dropped with the session and not called. A second Close
// does nothing, which Open and the destructor rely on.
void WebView::Close() {
    if (!session_) return;
    session_->Stop();
    session_.reset();
}

} // namespace engine
