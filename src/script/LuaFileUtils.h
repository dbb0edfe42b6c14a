// The script file loader of the Lua runtime. In bundle mode scripts are read from the registered
// script bundles (decoded and gunzipped); otherwise from the folder search paths. One loader at a time:
// Dispose drops it (unloading its bundles with their objects) and the next use makes a fresh one, in
// folder mode.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class AssetBundle;
}

namespace halvor {

class LuaFileUtils {
public:
    // The largest script source a script asset may unpack to; far above any real script, far below
    // what a crafted asset could ask for.
    static constexpr std::size_t MaxScriptSize = 32u << 20;

    static LuaFileUtils& Instance();
    static void Dispose();

    ~LuaFileUtils();

    bool beZip() const { return beZip_; }
    void SetBundleMode(bool on) { beZip_ = on; }

    // Folder search paths, in the order they are tried; a path is listed once.
    void AddSearchPath(const std::string& path);
    void RemoveSearchPath(const std::string& path);
    const std::vector<std::string>& SearchPaths() const { return searchPaths_; }

    // A bundle that failed to open is registered empty: its scripts are not found.
    void AddSearchBundle(const std::string& name, std::shared_ptr<engine::AssetBundle> bundle);
    bool HasSearchBundle(const std::string& name) const { return zipMap_.count(name) != 0; }
    std::size_t SearchBundleCount() const { return zipMap_.size(); }

    // The script's source, or nothing when it is not found. Damaged script assets are logged.
    std::optional<std::vector<std::uint8_t>> ReadFile(const std::string& fileName);
    // Restores a script asset's bytes: the inverse substitution, then gunzip (throws on damage and on
    // a script larger than MaxScriptSize).
    static std::vector<std::uint8_t> DecodeScript(std::vector<std::uint8_t> bytes);

private:
    std::optional<std::vector<std::uint8_t>> ReadFromBundle(const std::string& fileName);
    std::optional<std::vector<std::uint8_t>> ReadFromFolders(const std::string& fileName) const;

    bool beZip_ = false;
    std::vector<std::string> searchPaths_;
    std::map<std::string, std::shared_ptr<engine::AssetBundle>> zipMap_;
};

} // namespace halvor
