/*
 * Reads whole files below one root folder, whose path sits in a single process-wide setting. A
 * name is first joined to the root by JoinUnderRoot, which turns an unsafe one into nothing before
 * the disk is touched. Byte and text reads then share ReadWhole, and the line reader cuts the text
 * result up with SplitLines. SetRoot affects only the calls made after it.
 */
#include "engine/io/PackagedFiles.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/platform/Application.h"
#include "engine/io/SafePath.h"

namespace engine {
namespace {
std::optional<std::string>& RootSetting() {
    static std::optional<std::string> root;
    return root;
}
} // namespace

void PackagedFiles::SetRoot(std::string root) { RootSetting() = std::move(root); }

const std::string& PackagedFiles::Root() {
    // An empty string given to SetRoot counts as set, so the default does not replace it.
    if (!RootSetting()) RootSetting() = Application::streamingAssetsPath();
    return *RootSetting();
}

void PackagedFiles::Initialize() { Root(); }

bool PackagedFiles::Exists(const std::string& relativeName) {
    auto path = JoinUnderRoot(Root(), relativeName);
    std::error_code ec;
    return path && std::filesystem::is_regular_file(*path, ec);
}

std::optional<std::vector<std::uint8_t>> PackagedFiles::ReadAllBytes(const std::string& relativeName) {
    auto path = JoinUnderRoot(Root(), relativeName);
    if (!path) return std::nullopt;
    return ReadFileBytes(*path);
}

std::optional<std::string> PackagedFiles::ReadAllText(const std::string& relativeName) {
    auto path = JoinUnderRoot(Root(), relativeName);
    if (!path) return std::nullopt;
    return ReadFileText(*path);
}

std::optional<std::vector<std::string>> PackagedFiles::ReadAllLines(const std::string& relativeName) {
    auto text = ReadAllText(relativeName);
    if (!text) return std::nullopt;
    return SplitLines(*text);
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string current;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(std::move(current));
            current.clear();
            // CR LF is one break: in "a\r\nb" the CR ends "a" and the LF is stepped over, or an
            // empty line would follow.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            current += c;
        }
    }
    if (!current.empty()) lines.push_back(std::move(current));
    return lines;
}

namespace {
// A directory opens like a file but its first read throws out of the stream buffer, so only regular
// files are read, and a read that fails all the same is caught: callers see nothing, never a throw.
template <class Container> std::optional<Container> ReadWhole(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    try {
        std::ifstream in(path, std::ios::binary);
        if (!in) return std::nullopt;
        Container bytes;
        // If the size cannot be had, file_size gives the largest value, reserve throws and the
        // catch returns nothing.
        bytes.reserve(static_cast<std::size_t>(std::filesystem::file_size(path, ec)));
        // A short last read fails but still delivers bytes: 5000 bytes arrive as 4096 and then
        // 904, and the next read counts 0 and ends the loop.
        char chunk[4096];
        while (in.read(chunk, sizeof chunk) || in.gcount() > 0) bytes.insert(bytes.end(), chunk, chunk + in.gcount());
        // Reaching the end sets the eof and fail bits only; the bad bit means a real read error,
        // so a partial file is not returned.
        if (in.bad()) return std::nullopt;
        return bytes;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}
} // namespace

std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::string& path) {
    return ReadWhole<std::vector<std::uint8_t>>(path);
}

std::optional<std::string> ReadFileText(const std::string& path) { return ReadWhole<std::string>(path); }

} // namespace engine
