/*
 * Checks which layers of a source tree include which, against a text file that writes a layer
 * after the ones it uses. Read turns that file into indexed layers whose reach sets are complete
 * once stored, so asking whether one may include another is a plain set lookup. FindViolations
 * then walks the tree, gives a file its layer by folder, resolves its quoted includes and compares
 * the two indexes. Its results carry copies of the layer names, so Describe can word one without
 * the map.
 */
#include "LayerCheck.h"

#include <algorithm>
#include <fstream>
#include <regex>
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
        // The reason after " --" is cut before the words are split, or it would be read as names
        // of used layers.
        if (auto reason = line.find(" --"); reason != std::string::npos) line.resize(reason);
        std::istringstream words(line);
        Layer layer;
        if (!(words >> layer.name >> layer.folder)) throw std::runtime_error("no layer and folder in: " + line);
        // The size before the push is this layer's own index, so a layer may include itself.
        layer.reach.insert(map.layers_.size());
        std::string word;
        if (words >> word && word != "uses") throw std::runtime_error("expected 'uses' in: " + line);
        while (words >> word) {
            const auto used = std::find_if(map.layers_.begin(), map.layers_.end(),
                                           [&](const Layer& above) { return above.name == word; });
            if (used == map.layers_.end())
                throw std::runtime_error("layer " + layer.name + " uses " + word + ", which is not a layer above it");
            // The used layer's set is already complete, so one union brings in the indirect layers
            // too: with low 0, base 1 using low and top 2 using base, top gets {0, 1, 2}.
            layer.reach.insert(used->reach.begin(), used->reach.end());
        }
        map.layers_.push_back(std::move(layer));
    }
    return map;
}

std::optional<std::size_t> LayerMap::LayerOf(const std::string& path) const {
    std::optional<std::size_t> found;
    std::size_t depth = 0;
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        const std::string& folder = layers_[i].folder;
        // The slash test keeps the folder app from taking application/Thing.cpp.
        if (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/' &&
            folder.size() > depth) {
            found = i;
            depth = folder.size();
        }
    }
    return found;
}

namespace {

// The header an include names, below src/: as written from src/, or else next to the including file.
std::optional<std::string> Resolve(const fs::path& srcRoot, const std::string& file, const std::string& include) {
    if (fs::is_regular_file(srcRoot / include)) return include;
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
    // Directory iteration has no fixed order; sorting gives the promised path order.
    std::sort(files.begin(), files.end());

    static const std::regex includeLine(R"(^\s*#\s*include\s*"([^"]+)\")");
    std::vector<Violation> found;
    for (const std::string& file : files) {
        const auto from = layers.LayerOf(file);
        if (!from) {
            // Describe tells this case by the empty fromLayer. Without a layer there is no index
            // to check the includes against.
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
            if (to && !layers.MayInclude(*from, *to)) found.push_back({file, number, match[1], layers.Name(*from), layers.Name(*to)});
        }
    }
    return found;
}

std::string Describe(const Violation& v) {
    if (v.fromLayer.empty()) return "src/" + v.file + ": no layer of cmake/Layers.txt takes its folder";
    return "src/" + v.file + ":" + std::to_string(v.line) + ": includes " + v.include + ", but layer " + v.fromLayer +
           " does not use layer " + v.toLayer;
}

} // namespace layers
