// Reads the layers of src/ and the layers each may use (cmake/Layers.txt) and finds the #includes of a
// source tree that run against them: a file that includes a header of a layer its own does not use.
#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace layers {

class LayerMap {
public:
    // Throws std::runtime_error when the file cannot be read, a line has no layer and folder, or a layer
    // uses one that is not written above it.
    static LayerMap Read(const std::filesystem::path& layerFile);

    // The layer of a path below src/ ("app/startup/AppMgr.cpp"): the one of the deepest folder that
    // holds it, or nothing when no layer's folder does.
    std::optional<std::size_t> LayerOf(const std::string& path) const;
    // Whether layer `from` may include headers of layer `to`: itself, the layers it uses and theirs.
    bool MayInclude(std::size_t from, std::size_t to) const { return layers_[from].reach.count(to) > 0; }
    const std::string& Name(std::size_t layer) const { return layers_[layer].name; }
    std::size_t Size() const { return layers_.size(); }

private:
    struct Layer {
        std::string name, folder;
        std::set<std::size_t> reach; // itself and every layer it uses, directly or not
    };
    std::vector<Layer> layers_;
};

struct Violation {
    std::string file; // below src/
    int line = 0;
    std::string include;
    std::string fromLayer, toLayer;
};

// Every #include "..." of the .h and .cpp files below srcRoot that names a header of a layer its file's
// layer does not use, and every file that no layer takes (toLayer empty), in path order.
std::vector<Violation> FindViolations(const std::filesystem::path& srcRoot, const LayerMap& layers);

// "src/net/X.cpp:12: includes sdk/Y.h, but layer net does not use layer sdk".
std::string Describe(const Violation& violation);

} // namespace layers
