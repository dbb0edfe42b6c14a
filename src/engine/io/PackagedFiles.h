// Read access to the content shipped with the application package: a folder, read by relative name.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class PackagedFiles {
public:
    // The folder that stands for the package's streaming assets; defaults to
    // Application::streamingAssetsPath() at the first use.
    static void SetRoot(std::string root);
    static const std::string& Root();
    // Prepares reading; harmless to call again.
    static void Initialize();

    static bool Exists(const std::string& relativeName);
    // Nothing when the name is unsafe, missing or unreadable.
    static std::optional<std::vector<std::uint8_t>> ReadAllBytes(const std::string& relativeName);
    static std::optional<std::string> ReadAllText(const std::string& relativeName);
    static std::optional<std::vector<std::string>> ReadAllLines(const std::string& relativeName);
};

// Splits text at CR, LF or CR LF; a final line break adds no empty line.
std::vector<std::string> SplitLines(const std::string& text);
// Whole-file reads of the local file system; nothing on any error (missing, not a regular file,
// unreadable), never a throw.
std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::string& path);
std::optional<std::string> ReadFileText(const std::string& path);

} // namespace engine
