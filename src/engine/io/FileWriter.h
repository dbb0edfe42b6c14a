// The one writer of whole local files: the bytes go to a temporary file beside the target, are
// flushed, and the temporary file is renamed over the target, so a reader sees the old file or the new
// one, never half of one. Streams and appends (logs, partial downloads) write their files themselves.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class FileAccess {
    Default,   // the process's usual permissions
    OwnerOnly, // read and write for the owner alone, set before any byte is written (keys)
};

// Replaces path whole with bytes, creating its folder first; the temporary file is path + ".tmp".
// Refuses a target that is not a regular file (a folder, a device). False (with the reason in
// error) when it failed; the old file is then left as it was.
bool WriteFileReplacing(const std::string& path, std::string_view bytes, std::string* error = nullptr,
                        FileAccess access = FileAccess::Default);
inline bool WriteFileReplacing(const std::string& path, const std::vector<std::uint8_t>& bytes,
                               std::string* error = nullptr, FileAccess access = FileAccess::Default) {
    return WriteFileReplacing(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error,
                              access);
}

} // namespace engine
