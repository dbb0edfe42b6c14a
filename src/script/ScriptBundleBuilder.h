// Builds the script bundles (lua/<search name>.content) from a script source tree laid out like the
// development folders: scripts at the top and under Base/ and Binding/ are read by both editions,
// those under Online/ and Morva/ by their edition only. Each script becomes the text asset its
// runtime name looks up: gzip, then the byte substitution.
#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace halvor {

class ScriptBundleError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ScriptBundleBuilder {
public:
    // Script asset bytes of a source.
    static std::vector<std::uint8_t> EncodeScript(const std::vector<std::uint8_t>& source);

    // Every bundle's file key ("lua/lua_base_common.content") to its file bytes (header included).
    // Throws ScriptBundleError when two scripts would land on one asset, or an edition script has a
    // name both editions read.
    static std::map<std::string, std::vector<std::uint8_t>> Build(const std::filesystem::path& scriptsRoot);

    // Build, then replace OUT/lua with the result. Returns the number of bundles written.
    static int WriteTo(const std::filesystem::path& scriptsRoot, const std::filesystem::path& out);
};

} // namespace halvor
