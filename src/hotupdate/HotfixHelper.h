// Finds the content server: asks the game server's address page for the content base address (or
// for an application update, "^"). Main thread; the request goes through the framework's web requests.
#pragma once
#include <cstddef>
#include <string>

#include "engine/scene/Delegate.h"

namespace halvor {

class HotfixHelper {
public:
    // Set when the address page answered "^": the application itself must be replaced.
    static inline bool ForceUpdate = false;
    // The content server's base address, ending in "/"; every remote path is appended to it.
    static inline std::string HotFixUrl;
    // The most the address page's answer may be (a scrambled address, or "^"); longer is a failure.
    static constexpr std::size_t AddressMaxBytes = 4 * 1024;

    // Posts the scrambled "cp;version" to AppConst.HotFixUrl; the callback gets true when an answer
    // came. On failure ForceUpdate and HotFixUrl keep their values.
    static void GetHotfixUrl(int cp, int version, engine::Delegate<void(bool)> callback);
};

} // namespace halvor
