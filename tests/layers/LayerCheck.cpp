/*
 * Turns an ordered list of layers into a check of a source tree's includes. Read keeps the layers
 * in file order, and a layer's index there is its height, so comparing two layers is comparing two
 * numbers. FindViolations walks the tree, asks LayerOf for the layer of each file and of each
 * header that Resolve finds in the tree, and records the includes that point higher. Describe
 * turns a record into a line of text.
 */
#include "LayerCheck.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace layers {
namespace fs = std::filesystem;

LayerMap LayerMap::Read(const fs::path& layerFile) {
    std::ifstream in(layerFile);
    if (!in) throw std::runtime_error("cannot read " + layerFile.string());
    LayerMap map;
    std::string line;
    static const std::regex blank(R"(^\s*(#.*)?$)");
    while (std::getline(in, line)) {
        if (std::regex_match(line, blank)) continue;
        // Cut before the words are split, or the words of the reason would be read as patterns:
        // "low low -- the bottom" leaves just the name and the folder.
        if (auto reason = line.find(" --"); reason != std::string::npos) line.resize(reason);
        std::istringstream words(line);
        Layer layer;
        if (!(words >> layer.name >> layer.folder)) throw std::runtime_error("no layer and folder in: " + line);
        for (std::string pattern; words >> pattern;) {
            std::string regex;
            // A star becomes ".*", so "Start*" matches StartUp, and since it also matches slashes
            // a pattern can reach into subfolders. Other characters pass unchanged and keep their
            // regex meaning.
            for (char c : pattern) regex += c == '*' ? std::string(".*") : std::string(1, c);
            layer.patterns.emplace_back(regex);
        }
        map.layers_.push_back(std::move(layer));
    }
    return map;
}

std::optional<std::size_t> LayerMap::LayerOf(const std::string& path) const {
    const auto slash = path.find('/');
    if (slash == std::string::npos) return std::nullopt;
    const std::string folder = path.substr(0, slash);
    std::string stem = path.substr(slash + 1);
    // Drops the extension, so a header and its source match alike. A dot in a subfolder's name,
    // with a slash after it, is left alone.
    if (auto dot = stem.rfind('.'); dot != std::string::npos && stem.find('/', dot) == std::string::npos)
        stem.resize(dot);
    // A layer without patterns only takes what no pattern of its folder matches, even when it is
    // listed first. Among several matches the lowest layer wins.
    std::optional<std::size_t> fallback;
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        const Layer& layer = layers_[i];
        if (layer.folder != folder) continue;
        if (layer.patterns.empty()) {
            if (!fallback) fallback = i;
            continue;
        }
        for (const std::regex& pattern : layer.patterns)
            if (std::regex_match(stem, pattern)) return i;
    }
    return fallback;
}

namespace {

// The header an include names, below src/: as written from src/, or else next to the including file.
std::optional<std::string> Resolve(const fs::path& srcRoot, const std::string& file, const std::string& include) {
    if (fs::is_regular_file(srcRoot / include)) return include;
    // Normalizing matters because LayerOf reads the folder from the text: "../T.h" from
    // top/Sub/U.h must become top/T.h.
    const std::string besides = (fs::path(file).parent_path() / include).lexically_normal().generic_string();
    if (fs::is_regular_file(srcRoot / besides)) return besides;
    return std::nullopt; // a library's header
}

} // namespace

std::vector<Violation> FindViolations(const fs::path& srcRoot, const LayerMap& layers) {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(srcRoot)) {
        const auto ext = entry.path().extension();
        if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp"))
            files.push_back(fs::relative(entry.path(), srcRoot).generic_string());
    }
    // Directory iteration has no fixed order; sorting keeps the report stable.
    std::sort(files.begin(), files.end());

    static const std::regex includeLine(R"(^\s*#\s*include\s*"([^"]+)\")");
    std::vector<Violation> found;
    for (const std::string& file : files) {
        const auto from = layers.LayerOf(file);
        if (!from) {
            found.push_back({file, 0, "", "", ""});
            continue;
        }
        std::ifstream in(srcRoot / file);
        std::string line;
        std::smatch match;
        for (int number = 1; std::getline(in, line); ++number) {
            if (!std::regex_search(line, match, includeLine)) continue;
            const auto header = Resolve(srcRoot, file, match[1]);
            if (!header) continue;
            const auto to = layers.LayerOf(*header);
            // Includes within one layer pass.
            if (to && *to > *from) found.push_back({file, number, match[1], layers.Name(*from), layers.Name(*to)});
        }
    }
    return found;
}

std::string Describe(const Violation& v) {
    if (v.fromLayer.empty()) return "src/" + v.file + ": no layer of cmake/Layers.txt takes its folder";
    return "src/" + v.file + ":" + std::to_string(v.line) + ": includes " + v.include + ", but layer " + v.fromLayer +
           " is below layer " + v.toLayer;
}

} // namespace layers
