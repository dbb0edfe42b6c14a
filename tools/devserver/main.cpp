// halvor-devserver: the local stand-in for the operator's services during the demo and the tests.
// Each service is its own class started from here when its port is given.
#include <csignal>
#include <cstdio>
#include <exception>
#include <optional>

#include <CLI/CLI.hpp>

#include "GameServer.h"

int main(int argc, char** argv) {
    CLI::App app{"Halvor dev server: a local game server for the demo and the tests"};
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
    CLI11_PARSE(app, argc, argv);

    if (gamePort < 0) {
        std::fprintf(stderr, "halvor-devserver: nothing to serve (give --game-port)\n");
        return 2;
    }

    // Block the quit signals before any thread starts, so only sigwait below receives them.
    sigset_t quit;
    sigemptyset(&quit);
    sigaddset(&quit, SIGINT);
    sigaddset(&quit, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &quit, nullptr);

    std::optional<halvor::GameServer> gameServer;
    try {
        gameServer.emplace(game);
        const unsigned short port = gameServer->Start(static_cast<unsigned short>(gamePort), bind);
        std::printf("devserver: game port %u\n", port);
        std::fflush(stdout);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "halvor-devserver: cannot serve the game port: %s\n", e.what());
        return 1;
    }

    int signal = 0;
    sigwait(&quit, &signal);
    gameServer->Stop();
    return 0;
}
