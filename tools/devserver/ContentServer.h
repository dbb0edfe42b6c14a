// The dev server's HTTP services, a local stand-in for the operator's web side: the address page
// "/mvfix.ashx" (the scrambled content base address, or "^" to ask for an application update), the
// version page "/ver.ashx", the step report "/point.ashx" (answers the scrambled "0"), the
// statistics post "/Statistical.ashx" (recorded), and a published content tree with "Range" support.
// Fault switches make content files slow, stall, drop the connection, arrive corrupted or answer
// 404/500, for tests and for trying the client by hand. Every request is logged on one line. Serves
// on a thread of its own, so tests can run it in-process on an ephemeral port.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace halvor {

class ContentServer {
public:
    // A content file is affected when its request path contains one of the patterns (no patterns:
    // every content file). Index and version files are content files too.
    struct Faults {
        std::vector<std::string> files;       // which files slow, stall and drop apply to
        int slowMillis = 0;                   // pause before every 4 KiB piece of a body
        int stallMillis = 0;                  // pause after the first piece of a body
        long long dropAfter = -1;             // close the connection after this many body bytes (-1: never)
        int times = -1;                       // requests of each file hit by slow, stall, drop, notFound and
                                              // serverError before it is served normally (-1: all of them)
        std::vector<std::string> corrupt;     // files whose every 1000th byte is flipped, always
        std::vector<std::string> notFound;    // files answered with 404
        std::vector<std::string> serverError; // files answered with 500
    };
    struct Options {
        std::string contentDir;   // a tree written by `halvor-content publish`; empty: no content
        std::string contentBase;  // what /mvfix.ashx answers; empty: this server's own root address
        bool forceUpdate = false; // /mvfix.ashx answers "^"
        Faults faults;
    };
    using LogSink = std::function<void(const std::string& line)>;

    explicit ContentServer(Options options, LogSink log = {});
    ~ContentServer();
    ContentServer(const ContentServer&) = delete;
    ContentServer& operator=(const ContentServer&) = delete;

    // Listens on address:port (0: any free port) and starts serving; returns the port. Throws when the
    // port cannot be bound, "port P is in use" when another server holds it (a port is never shared).
    int Start(int port = 0, const std::string& address = "127.0.0.1");
    void Stop();
    int port() const;
    // "http://address:port/", the root of the content tree.
    std::string RootUrl() const;

    void SetFaults(Faults faults);
    void SetForceUpdate(bool on);
    void SetContentBase(std::string base);
    // Bodies received by /Statistical.ashx, oldest first.
    std::vector<std::string> Statistics() const;
    // Request targets of the content tree served so far (path and query), oldest first.
    std::vector<std::string> Requests() const;

private:
    struct Core;
    std::unique_ptr<Core> core_;
};

} // namespace halvor
