// The hot update's small text downloads (version file, index, signature): a GET on the engine's HTTP
// transport with a time-out for the response to begin and one more for the body. Any thread; the
// continuation runs on a thread-pool worker.
#pragma once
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

    static void Fetch(std::string url, std::function<void(FetchResult)> done);
    // The body's text: UTF-8 unless a UTF-16 byte-order mark (little or big end first) says otherwise;
    // the mark is dropped and ill-formed bytes are replaced.
    static std::string DecodeText(const std::string& bytes);
};

} // namespace halvor
