// halvor-devserver: the local stand-in for the operator's services during the demo and the tests.
// Each service is its own class started from here when its port is given.
#include <csignal>
#include <cstdio>
#include <exception>
#include <optional>

#include "app/CommandLine.h"

#include "ContentServer.h"
#include "GameServer.h"

// Reads the command line into two option sets, starts a game server, a web server or both in this
// process, then sleeps until SIGINT or SIGTERM and stops them. Each server runs only if its port
// option was given, and both listen on the same bind address. The quit signals must be blocked
// before the first server starts. The exit code is 0 after a signal, 2 when there is nothing to
// serve and 1 when a server fails to start.
int main(int argc, char** argv) {
    CLI::App app{"Halvor dev server: a local game server for the demo and the tests"};
    // -1 means the option was not given, because 0 is a valid request for any free port. The range
    // check rejects negative input, so a user cannot pass -1 by hand.
    int gamePort = -1;
    std::string bind = "127.0.0.1";
    halvor::GameServer::Options game;
    app.add_option("--game-port", gamePort, "Serve the game protocol on this port (0: any free port)")
        ->check(CLI::Range(0, 65535));
    app.add_option("--bind", bind, "Address to listen on");
    app.add_option("--kick-after", game.kickAfter, "Kick a client after its n-th data frame (0: never)")
        ->check(CLI::NonNegativeNumber);
    app.add_flag("--split-frames", game.splitFrames, "Send every frame one byte per write");
    app.add_flag("--stall", game.stall, "Read, but answer nothing (heartbeats time out)");

    int httpPort = -1;
    halvor::ContentServer::Options web;
    auto& faults = web.faults;
    app.add_option("--http-port", httpPort, "Serve the web pages and the content tree on this port (0: any free port)")
        ->check(CLI::Range(0, 65535));
    app.add_option("--content", web.contentDir, "Content tree written by `halvor-content publish`")
        ->check(CLI::ExistingDirectory);
    app.add_option("--content-base", web.contentBase, "Base address /mvfix.ashx answers (default: this server's root)");
    app.add_flag("--force-update", web.forceUpdate, "/mvfix.ashx answers \"^\" (an application update is needed)");
    app.add_option("--fault-files", faults.files, "Slow, stall and drop only files whose path contains one of these");
    app.add_option("--fault-times", faults.times, "Requests of each file the faults hit before it is served normally");
    app.add_option("--slow-ms", faults.slowMillis, "Pause before every 4 KiB of a body")->check(CLI::NonNegativeNumber);
    app.add_option("--stall-ms", faults.stallMillis, "Pause after the first 4 KiB of a body")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--drop-after", faults.dropAfter, "Close the connection after this many body bytes");
    app.add_option("--corrupt", faults.corrupt, "Flip bytes of files whose path contains one of these");
    app.add_option("--not-found", faults.notFound, "Answer 404 for files whose path contains one of these");
    app.add_option("--server-error", faults.serverError, "Answer 500 for files whose path contains one of these");
    // On a parse error or --help this macro prints the message and returns from main, so nothing
    // below runs with unchecked values.
    CLI11_PARSE(app, argc, argv);

    if (gamePort < 0 && httpPort < 0) {
        std::fprintf(stderr, "halvor-devserver: nothing to serve (give --game-port or --http-port)\n");
        return 2;
    }

    // Block the quit signals before any thread starts, so only sigwait below receives them.
    sigset_t quit;
    sigemptyset(&quit);
    sigaddset(&quit, SIGINT);
    sigaddset(&quit, SIGTERM);
    // New threads inherit this mask. With a signal left unblocked, its default action would end
    // the process before the Stop calls.
    pthread_sigmask(SIG_BLOCK, &quit, nullptr);

    // Declared outside the try block so that the server outlives it and is still there for the
    // shutdown at the end.
    std::optional<halvor::GameServer> gameServer;
    if (gamePort >= 0) {
        try {
            gameServer.emplace(game);
            // The cast loses nothing, as the value is within 0 to 65535 here. With --game-port 0
            // the returned port is the one really bound, so that is the one printed.
            const unsigned short port = gameServer->Start(static_cast<unsigned short>(gamePort), bind);
            std::printf("devserver: game port %u\n", port);
            // Piped stdout is fully buffered, so without the flush a program waiting to read the
            // port would not see it yet.
            std::fflush(stdout);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "halvor-devserver: cannot serve the game port: %s\n", e.what());
            return 1;
        }
    }
    std::optional<halvor::ContentServer> webServer;
    if (httpPort >= 0) {
        try {
            webServer.emplace(web, [](const std::string& line) {
                std::printf("devserver: %s\n", line.c_str());
                std::fflush(stdout);
            });
            const int port = webServer->Start(httpPort, bind);
            std::printf("devserver: http port %d\n", port);
            std::fflush(stdout);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "halvor-devserver: cannot serve the http port: %s\n", e.what());
            return 1;
        }
    }

    int signal = 0;
    // A quit signal that arrived during startup is still pending, so this then returns at once.
    sigwait(&quit, &signal);
    if (webServer) webServer->Stop();
    if (gameServer) gameServer->Stop();
    return 0;
}
