// Digests of downloads taken while they arrive: a thread follows each started download's partial
// file as it grows, so when the download completes only its last unflushed bytes are left to hash.
// A digest is trusted only when it covers the whole finished file it followed (the same file, read
// from its first byte); otherwise the finished file is hashed whole.
#pragma once
#include <string>

namespace halvor {

class HotfixDigests {
public:
    // Any thread: starts reading `partialPath` from its first byte as it grows.
    static void Follow(const std::string& partialPath);
    // Stops following, when the download failed; ForgetAll when the downloads are given up.
    static void Forget(const std::string& partialPath);
    static void ForgetAll();
    // The MD5 hex digest of `finishedPath`, the followed partial file under its final name (empty when
    // it cannot be read). Blocks while it reads; call it from a worker.
    static std::string Finish(const std::string& partialPath, const std::string& finishedPath);
};

} // namespace halvor
