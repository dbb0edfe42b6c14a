/*
 * Answers a few fixed service pages and serves files from contentDir, optionally spoiling them on
 * the way. The constructor registers the routes, Start binds the port and runs the server on its
 * own thread, and Stop, which the destructor also calls, ends and joins it. A file request goes
 * through ServeContent, which picks the faults for it and then hands the library a callback that
 * reads the body piece by piece. Requests run on the library's threads while setters run on the
 * caller's, so changeable options, hit counts and recorded requests are kept under Core's mutex.
 */
#include "ContentServer.h"

#include <httplib.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "net/Asio.h"

#include "engine/io/PackagedFiles.h"
#include "engine/io/SafePath.h"
#include "hotupdate/index/EncryptUtils.h"

namespace halvor {
namespace fs = std::filesystem;

namespace {
// The largest part of a body sent per callback, and so the unit slowMillis applies to: 10000 bytes
// go out as 4096, 4096 and 1808, with three pauses.
constexpr std::size_t Piece = 4096;
constexpr std::size_t CorruptEvery = 1000;

// True when another socket listens on address:port, so binding it fails for that reason.
bool PortTaken(const std::string& address, int port) {
    asio::io_context io;
    asio::ip::tcp::acceptor probe(io);
    asio::error_code ec;
    const asio::ip::tcp::endpoint endpoint(asio::ip::make_address(address, ec), static_cast<unsigned short>(port));
    if (ec) return false;
    probe.open(endpoint.protocol(), ec);
    // Set as on the server's own socket, so connections in TIME_WAIT do not make the port look
    // taken.
    probe.set_option(asio::ip::tcp::acceptor::reuse_address(true), ec);
    probe.bind(endpoint, ec);
    return ec == asio::error::address_in_use;
}

// A pattern matches anywhere in the path. The caller decides what an empty list means: all files
// for Faults::files, none for the other lists.
bool Matches(const std::vector<std::string>& patterns, const std::string& path, bool emptyMatchesAll) {
    if (patterns.empty()) return emptyMatchesAll;
    return std::any_of(patterns.begin(), patterns.end(),
                       [&](const std::string& p) { return path.find(p) != std::string::npos; });
}

// The first byte asked for by "bytes=N-" or "bytes=N-M"; nothing when there is no usable range.
std::optional<std::uint64_t> RangeStart(const httplib::Request& req) {
    if (!req.has_header("Range")) return std::nullopt;
    std::string value = req.get_header_value("Range");
    if (value.rfind("bytes=", 0) != 0) return std::nullopt;
    try {
        // Parsing stops at the dash, so "bytes=100-199" gives 100. Text without a number, or one
        // too large, throws and counts as no range.
        return std::stoull(value.substr(6));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}
} // namespace

struct ContentServer::Core {
    Options options;
    LogSink log;
    httplib::Server server;
    std::thread thread;
    std::atomic<bool> stopping{false};
    std::string address = "127.0.0.1";
    int port = 0;

    mutable std::mutex mutex; // guards options, hits and the records below
    std::map<std::string, int> hits;
    std::vector<std::string> statistics;
    std::vector<std::string> requests;

    // Sleeps in short slices so that Stop() is never held up by a slow or stalled body.
    void Pause(int millis) const {
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(millis);
        while (!stopping && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

    std::string Base() const {
        return options.contentBase.empty() ? "http://" + address + ":" + std::to_string(port) + "/"
                                           : options.contentBase;
    }

    void ServeContent(const httplib::Request& req, httplib::Response& res);
};

void ContentServer::Core::ServeContent(const httplib::Request& req, httplib::Response& res) {
    const std::string name = req.matches[1];
    Faults faults;
    bool faulted = false;
    {
        std::lock_guard lock(mutex);
        requests.push_back(req.target);
        // Copied under the lock, so a body already under way keeps its faults when SetFaults is
        // called.
        faults = options.faults;
        bool listed = Matches(faults.files, name, true) || Matches(faults.notFound, name, false) ||
                      Matches(faults.serverError, name, false);
        // With times 2, a file's first two requests see counts 0 and 1 and are hit, the third sees
        // 2 and is served normally. Requests are not counted when no list matches or times is
        // negative.
        faulted = listed && (faults.times < 0 || hits[name]++ < faults.times);
    }
    fs::path file = fs::path(options.contentDir) / name;
    std::error_code ec;
    // Comes before the faults, so a missing file or refused path answers 404 even where 500 is
    // asked for.
    if (options.contentDir.empty() || !engine::IsSafeRelativePath(name) || !fs::is_regular_file(file, ec)) {
        res.status = 404;
        return;
    }
    if (faulted && Matches(faults.notFound, name, false)) {
        res.status = 404;
        return;
    }
    if (faulted && Matches(faults.serverError, name, false)) {
        res.status = 500;
        res.set_content("boom", "text/plain"); // an error page, as real servers send
        return;
    }
    const std::uint64_t size = fs::file_size(file, ec);
    // A client that already holds all 1000 bytes and asks for "bytes=1000-" gets 416 with the
    // size.
    if (auto start = RangeStart(req); start && *start >= size) {
        res.status = 416;
        res.set_header("Content-Range", "bytes */" + std::to_string(size));
        return;
    }
    const bool shaped = faulted && Matches(faults.files, name, true);
    // Does not look at faulted, so times puts no limit on corruption.
    const bool corrupt = Matches(faults.corrupt, name, false);
    // Shared because the callback outlives this function and must be copyable, which a stream is
    // not.
    auto in = std::make_shared<std::ifstream>(file, std::ios::binary);
    // Counts the bytes of this response, not the position in the file, so a resumed download gets
    // the full dropAfter again.
    auto sent = std::make_shared<std::uint64_t>(0);
    // The library cuts the body to the asked range and calls this from the range's first byte on.
    res.set_content_provider(
        static_cast<std::size_t>(size), "application/octet-stream",
        [this, in, sent, faults, shaped, corrupt](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
            std::size_t n = std::min(length, Piece);
            if (shaped && faults.slowMillis > 0) Pause(faults.slowMillis);
            if (shaped && faults.dropAfter >= 0) {
                // With dropAfter 5000 the pieces are 4096 and 904 bytes; the next call returns
                // false, which makes the library break off the connection.
                auto room = static_cast<std::uint64_t>(faults.dropAfter);
                if (*sent >= room) return false;
                n = static_cast<std::size_t>(std::min<std::uint64_t>(n, room - *sent));
            }
            std::string bytes(n, '\0');
            in->seekg(static_cast<std::streamoff>(offset));
            if (!in->read(bytes.data(), static_cast<std::streamsize>(n))) return false;
            // Positions count from the start of the file, so a ranged request gets the same bytes
            // changed: at offset 4096 the first is at 904, file byte 5000.
            if (corrupt)
                for (std::size_t at = (CorruptEvery - offset % CorruptEvery) % CorruptEvery; at < n; at += CorruptEvery)
                    bytes[at] = static_cast<char>(bytes[at] ^ 0x5A);
            if (!sink.write(bytes.data(), n)) return false;
            if (shaped && faults.stallMillis > 0 && *sent == 0) Pause(faults.stallMillis);
            *sent += n;
            return !stopping;
        });
}

ContentServer::ContentServer(Options options, LogSink log) : core_(std::make_unique<Core>()) {
    core_->options = std::move(options);
    core_->log = std::move(log);
    auto& server = core_->server;
    // The library's default adds SO_REUSEPORT, which lets a second server share the port and take half
    // its connections. SO_REUSEADDR alone only lets a restart bind past connections in TIME_WAIT.
    server.set_socket_options([](socket_t sock) {
        int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    // One request per connection, so stopping never waits on an idle kept-alive client.
    server.set_keep_alive_max_count(1);
    Core* core = core_.get();
    // Runs on the library's worker threads, so the sink must cope with calls from several at once.
    server.set_logger([core](const httplib::Request& req, const httplib::Response& res) {
        if (!core->log) return;
        std::string line = "http " + req.method + " " + req.path + " " + std::to_string(res.status);
        if (req.has_header("Range")) line += " " + req.get_header_value("Range");
        core->log(line);
    });
    auto addressPage = [core](const httplib::Request&, httplib::Response& res) {
        std::lock_guard lock(core->mutex);
        res.set_content(core->options.forceUpdate ? "^" : EncryptUtils::SDEn(core->Base()), "text/plain");
    };
    server.Post("/mvfix.ashx", addressPage);
    server.Get("/mvfix.ashx", addressPage);
    auto versionPage = [core](const httplib::Request&, httplib::Response& res) {
        // Read on each request, so a newly published version shows without a restart; no lock is
        // needed, as contentDir does not change after construction.
        auto version = engine::ReadFileText((fs::path(core->options.contentDir) / "version.txt").string());
        res.set_content(version.value_or("0"), "text/plain");
    };
    server.Post("/ver.ashx", versionPage);
    server.Get("/ver.ashx", versionPage);
    server.Post("/point.ashx", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(EncryptUtils::SDEn("0"), "text/plain");
    });
    server.Post("/Statistical.ashx", [core](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(core->mutex);
        core->statistics.push_back(req.body);
        res.set_content("ok", "text/plain");
    });
    // The sample game's notice board: a page whose script calls back into the game once loaded.
    server.Get("/sample/notice.html", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"html(<!doctype html><html><head><meta charset="utf-8"></head>
<body style="margin:0;background:#2b4a6f;color:#fff6d8;font:28px sans-serif;text-align:center">
<h2 style="margin:24px 0 8px">营地公告</h2><p id="line">今晚出发 · 奖励 100 金币</p>
<script>window.addEventListener('load', function () { GameNotice({ title: '今晚出发', reward: 100 }); });</script>
</body></html>)html",
                        "text/html; charset=utf-8");
    });
    // Registered last: the library tries GET routes in order and this pattern would take the fixed
    // pages too.
    server.Get("/(.+)", [core](const httplib::Request& req, httplib::Response& res) { core->ServeContent(req, res); });
}

ContentServer::~ContentServer() { Stop(); }

int ContentServer::Start(int port, const std::string& address) {
    core_->address = address;
    int bound =
        port == 0 ? core_->server.bind_to_any_port(address) : (core_->server.bind_to_port(address, port) ? port : -1);
    if (bound <= 0 && port != 0 && PortTaken(address, port))
        throw std::runtime_error("port " + std::to_string(port) + " is in use");
    if (bound <= 0) throw std::runtime_error("cannot listen on " + address + ":" + std::to_string(port));
    {
        std::lock_guard lock(core_->mutex);
        // Set before the thread starts, so the address page never answers with port 0.
        core_->port = bound;
    }
    core_->thread = std::thread([this] { core_->server.listen_after_bind(); });
    // A stop() before the accept loop runs would be lost and the join would hang.
    for (int i = 0; i < 5000 && !core_->server.is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return bound;
}

void ContentServer::Stop() {
    // Covers a server never started or already stopped, so the destructor can call this again.
    if (!core_->thread.joinable()) return;
    // Raised first so that pauses and body callbacks give up; otherwise the join would wait out a
    // long stall.
    core_->stopping = true;
    core_->server.stop();
    core_->thread.join();
}

int ContentServer::port() const {
    std::lock_guard lock(core_->mutex);
    return core_->port;
}

std::string ContentServer::RootUrl() const {
    std::lock_guard lock(core_->mutex);
    return "http://" + core_->address + ":" + std::to_string(core_->port) + "/";
}

void ContentServer::SetFaults(Faults faults) {
    std::lock_guard lock(core_->mutex);
    core_->options.faults = std::move(faults);
    // The new faults count their times afresh for each file.
    core_->hits.clear();
}

void ContentServer::SetForceUpdate(bool on) {
    std::lock_guard lock(core_->mutex);
    core_->options.forceUpdate = on;
}

void ContentServer::SetContentBase(std::string base) {
    std::lock_guard lock(core_->mutex);
    core_->options.contentBase = std::move(base);
}

std::vector<std::string> ContentServer::Statistics() const {
    std::lock_guard lock(core_->mutex);
    return core_->statistics;
}

std::vector<std::string> ContentServer::Requests() const {
    std::lock_guard lock(core_->mutex);
    return core_->requests;
}

} // namespace halvor
