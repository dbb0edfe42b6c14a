// Copies a text to the Android clipboard through the host's clipboard class; elsewhere it does nothing.
#pragma once
#include <string>

namespace halvor {

class ClipboardHelper {
public:
    // Host failures reach the caller.
    static void Copy(const std::string& text);
};

} // namespace halvor
