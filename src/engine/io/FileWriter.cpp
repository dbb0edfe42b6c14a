#include "engine/io/FileWriter.h"

#include <filesystem>
#include <fstream>

namespace engine {

bool WriteFileReplacing(const std::string& path, std::string_view bytes, std::string* error, FileAccess access) {
    namespace fs = std::filesystem;
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    fs::path target(path);
    std::error_code ec;
    // Renaming over a device or a folder would put a plain file in its place.
    const auto existing = fs::status(target, ec);
    if (fs::exists(existing) && !fs::is_regular_file(existing))
        return fail("cannot replace " + path + ": not a regular file");
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        // Not opened: what stands at the temporary name (a folder, say) is not ours to remove.
        if (!out.is_open()) return fail("cannot write " + temporary);
        std::error_code denied;
        if (access == FileAccess::OwnerOnly)
            fs::permissions(temporary, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace,
                            denied);
        if (!denied) {
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            out.flush();
        }
        if (denied || !out) {
            out.close();
            std::error_code ignored;
            fs::remove(temporary, ignored);
            return fail("cannot write " + temporary);
        }
    }
    fs::rename(temporary, target, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return fail("cannot replace " + path + ": " + ec.message());
    }
    return true;
}

} // namespace engine
