// Where a script lives in the script bundles: the bundle search name and asset name for a script file
// name as the runtime passes it ("Main.lua", "Battle/Skill/SkillMgr"), and the search name a bundle
// is registered under for its key in the resource index. The loader and the content build share these.
#pragma once
#include <string>
#include <string_view>

namespace halvor {

struct ScriptLocation {
    std::string bundle; // search name of the bundle, e.g. "lua_online_battle_skill"
    std::string asset;  // text asset in it, e.g. "SkillMgr.lua.bytes"
};

class ScriptNames {
public:
    // Script-visible namespace of the engine's types; its folder of value-type scripts is exempt from
    // the edition suffix like the libraries.
    static inline const std::string EngineNamespace = "Engine";

    static ScriptLocation Locate(std::string_view fileName, bool isMorva);
    // Whether a script name is read by both editions (no edition suffix).
    static bool IsSharedName(std::string_view fileName);
    // Resource index keys of script bundles: begin with "lua", end with ".content".
    static bool IsScriptBundleKey(std::string_view key);
    // The key without its first four characters, every backslash, ".content" and "/" removed:
    // "lua/lua_online_battle.content" -> "lua_online_battle".
    static std::string SearchNameOfKey(std::string_view key);
};

} // namespace halvor
