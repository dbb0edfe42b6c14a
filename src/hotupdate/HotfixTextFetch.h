// The hot update's small text downloads (version file, index, signature): a GET on the engine's HTTP
// transport with a time-out for the response to begin and one more for the body. Any thread; the
// continuation runs on a thread-pool worker.
#pragma once
#include <cstddef>
#include <functional>
#include <string>

namespace halvor {

struct FetchResult {
    bool ok = false;
    std::string text;  // the body as UTF-8 text
    std::string bytes; // the body exactly as received
    std::string error; // why it failed
};

class HotfixTextFetch {
public:
    static constexpr int ResponseTimeoutMillis = 3000;
    static constexpr int ReadTimeoutMillis = 5000;

    // The most each text may be: a longer answer fails the fetch as unreadable, before it fills memory.
    static constexpr std::size_t VersionMaxBytes = 4 * 1024;       // a version line
    static constexpr std::size_t IndexMaxBytes = 64 * 1024 * 1024; // a resource index of a whole game
    static constexpr std::size_t SignatureMaxBytes = 4 * 1024;     // a signature of the index

    static void Fetch(std::string url, std::size_t maxBytes, std::function<void(FetchResult)> done);
    // The body's text: UTF-8 unless a UTF-16 byte-order mark (little or big end first) says otherwise;
    // the mark is dropped and ill-formed bytes are replaced.
    static std::string DecodeText(const std::string& bytes);
};

} // namespace halvor
