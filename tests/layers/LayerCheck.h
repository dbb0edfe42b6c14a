// Reads the order of the layers of src/ (cmake/Layers.txt) and finds the #includes of a source tree
// that run against it: a file that includes a header of a layer above its own.
#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace layers {

class LayerMap {
public:
    // Throws std::runtime_error when the file cannot be read or a line has no layer and folder.
    static LayerMap Read(const std::filesystem::path& layerFile);

    // The position of the layer (0 lowest) of a path below src/ ("app/AppMgr.cpp"), or nothing when
    // no layer takes its folder.
    std::optional<std::size_t> LayerOf(const std::string& path) const;
    const std::string& Name(std::size_t layer) const { return layers_[layer].name; }
    std::size_t Size() const { return layers_.size(); }

private:
    struct Layer {
        std::string name, folder;
        std::vector<std::regex> patterns; // none: the folder's default
    };
    std::vector<Layer> layers_;
};

struct Violation {
    std::string file; // below src/
    int line = 0;
    std::string include;
    std::string fromLayer, toLayer;
};

// Every #include "..." of the .h and .cpp files below srcRoot that names a header of a higher layer
// than its file's, and every file that no layer takes (toLayer empty), in path order.
std::vector<Violation> FindViolations(const std::filesystem::path& srcRoot, const LayerMap& layers);

// "src/net/X.cpp:12: includes sdk/Y.h, but layer net is below layer sdk".
std::string Describe(const Violation& violation);

} // namespace layers
