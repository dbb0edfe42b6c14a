// nginx serving a folder on 127.0.0.1 for tests and benchmarks: a generated configuration in a
// temporary prefix, one process in the foreground, a free port, stopped by the destructor. The access
// log records each request's Range header.
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>

#include "common/LoopbackPort.h"

namespace halvortest {

// Writes a configuration into a fresh prefix folder, forks nginx on it and returns from the
// constructor once a connection to the port succeeds, so requests can follow at once. The methods
// share pid_: it is positive while there is a child to stop and -1 once that child has been
// reaped. The destructor ends nginx before deleting the prefix, because the logs and temporary
// folders nginx uses are in it.
class NginxServer {
public:
    // Serves `root`, with `serverConfig` (directives such as a location) added to the server block;
    // throws with a clear message when nginx cannot be started.
    explicit NginxServer(const std::filesystem::path& root, const std::string& serverConfig = {}) {
        namespace fs = std::filesystem;
        // The process id separates test programs running side by side and the counter separates
        // servers within one: the second server of process 4321 gets halvor-nginx-4321-1.
        prefix_ = fs::temp_directory_path() /
                  ("halvor-nginx-" + std::to_string(::getpid()) + "-" + std::to_string(Counter()++));
        // Process ids are reused, so a folder from a killed run may have this name; its old log
        // lines must not show up in AccessLog().
        fs::remove_all(prefix_);
        fs::create_directories(prefix_);
        port_ = FreeLoopbackPort();
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the fork. With daemon and master_process off, nginx stays the forked child itself, and
        // pid_ is the process to signal and wait for.
        std::ofstream(prefix_ / "nginx.conf") << "daemon off;\nmaster_process off;\nworker_processes 1;\n"
                                              << "pid " << (prefix_ / "nginx.pid").string() << ";\n"
                                              << "error_log " << (prefix_ / "error.log").string() << " error;\n"
                                              << "events { worker_connections 256; }\n"
                                              << "http {\n"
                                              << "  log_format ranges '$request_uri $http_range $status';\n"
                                              << "  access_log " << LogPath().string() << " ranges;\n"
                                              << "  client_body_temp_path " << (prefix_ / "body").string() << ";\n"
                                              << "  proxy_temp_path " << (prefix_ / "proxy").string() << ";\n"
                                              << "  fastcgi_temp_path " << (prefix_ / "fastcgi").string() << ";\n"
                                              << "  uwsgi_temp_path " << (prefix_ / "uwsgi").string() << ";\n"
                                              << "  scgi_temp_path " << (prefix_ / "scgi").string() << ";\n"
                                              << "  sendfile on;\n  keepalive_requests 100000;\n"
                                              << "  server {\n    listen 127.0.0.1:" << port_ << ";\n"
                                              << "    root " << fs::absolute(root).string() << ";\n"
                                              << serverConfig << "  }\n}\n";
        pid_ = ::fork();
        if (pid_ == 0) {
            // Only the child runs this block. If nginx is not found, _exit ends the child without
            // running the exit handlers or flushing the stream buffers it inherited from the test.
            const std::string conf = (prefix_ / "nginx.conf").string(), prefix = prefix_.string() + "/";
            const std::string errors = (prefix_ / "error.log").string();
            ::execlp("nginx", "nginx", "-q", "-e", errors.c_str(), "-p", prefix.c_str(), "-c", conf.c_str(),
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // A constructor that throws gets no destructor call, so the child is stopped here. Stop()
        // also waits for its end, so ErrorLog() then reads everything nginx wrote.
        if (pid_ < 0 || !WaitUntilListening()) {
            Stop();
            throw std::runtime_error("cannot start nginx on 127.0.0.1:" + std::to_string(port_) +
                                     " (is it installed? ./halvor.sh setup installs it): " + ErrorLog());
        }
    }
    ~NginxServer() {
        Stop();
        // With an error code, a failed removal does not throw out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(prefix_, ignored);
    }
    // A copy would hold the same pid and prefix, and both destructors would stop and delete them.
    NginxServer(const NginxServer&) = delete;
    NginxServer& operator=(const NginxServer&) = delete;

    int port() const { return port_; }
    // Nothing is put between port and path, so `path` starts with a slash.
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    std::filesystem::path LogPath() const { return prefix_ / "access.log"; }
    // The access log so far: one line per request, "uri range status".
    std::string AccessLog() const {
        // A request without a Range header has "-" in the middle; one with it reads like "/a.bin
        // bytes=0-99 206". A log that cannot be opened gives an empty string.
        std::ifstream in(LogPath());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    static int& Counter() {
        static int counter = 0;
        return counter;
    }

    bool WaitUntilListening() {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < until) {
            int status = 0;
            // waitpid returns 0 while the child runs and its pid once it has exited, for example
            // with 127 from a failed exec. That call reaps it, so pid_ is cleared to keep Stop()
            // from signalling a number the system may reuse.
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return false;
            }
            // Each attempt takes a new socket, since the state of one whose connect failed is
            // unspecified.
            const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            address.sin_port = htons(static_cast<std::uint16_t>(port_));
            const bool up = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
            ::close(fd);
            if (up) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    // SIGTERM is nginx's fast shutdown, and the blocking wait leaves no zombie. Further calls do
    // nothing because pid_ is then -1.
    void Stop() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }

    std::string ErrorLog() const {
        std::ifstream in(prefix_ / "error.log");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::filesystem::path prefix_;
    int port_ = 0;
    pid_t pid_ = -1;
};

} // namespace halvortest
