/*
 * Maps script names to bundle and asset names and maps bundle keys back to search names. The two
 * directions must agree: the bundle Locate returns has to equal what SearchNameOfKey makes of that
 * bundle's key, or the script is not found.
 */
#include "script/ScriptNames.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "app/AppConst.h"

namespace halvor {
namespace {

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }
bool EndsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

void RemoveAll(std::string& s, std::string_view what) {
    for (std::size_t at = s.find(what); at != std::string::npos; at = s.find(what, at)) s.erase(at, what.size());
}

} // namespace

bool ScriptNames::IsSharedName(std::string_view fileName) {
    // Compared as plain, case-sensitive prefixes and not as whole folders, so "BaseUI/Panel" is
    // shared too.
    static const std::array<std::string_view, 9> prefixes = {"Application", "Base",     "cjson",  "jit",   "lpeg",
                                                             "misc",        "protobuf", "socket", "System"};
    if (StartsWith(fileName, EngineNamespace)) return true;
    return std::any_of(prefixes.begin(), prefixes.end(), [&](std::string_view p) { return StartsWith(fileName, p); });
}

ScriptLocation ScriptNames::Locate(std::string_view fileName, bool isMorva) {
    ScriptLocation where;
    where.bundle = AppConst::LuaBundleFolderName;
    std::string name(fileName);
    const std::size_t slash = name.rfind('/');
    if (slash != std::string::npos && slash >= 1) {
        // Tested on the name in its original case, before the bundle name is lowercased.
        // "Base/Common/Util" gives lua_base_common for both editions.
        if (!IsSharedName(name)) where.bundle += isMorva ? "_morva" : "_online";
        where.bundle += "_" + name.substr(0, slash);
        std::transform(where.bundle.begin(), where.bundle.end(), where.bundle.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        std::replace(where.bundle.begin(), where.bundle.end(), '/', '_');
        name = name.substr(slash + 1);
    }
    // Names with and without the extension thus reach the same asset, which keeps its case.
    if (!EndsWith(name, ".lua")) name += ".lua";
    where.asset = name + ".bytes";
    return where;
}

bool ScriptNames::IsScriptBundleKey(std::string_view key) {
    return StartsWith(key, AppConst::LuaBundleFolderName) && EndsWith(key, AppConst::AssetBundle_ExtName);
}

std::string ScriptNames::SearchNameOfKey(std::string_view key) {
    // Drops the "lua/" folder part, so "lua/lua.content" gives "lua", the bundle of scripts
    // without a folder. A key of four characters or fewer gives an empty name.
    std::string name(key.size() > 4 ? key.substr(4) : std::string_view{});
    RemoveAll(name, "\\");
    RemoveAll(name, AppConst::AssetBundle_ExtName);
    RemoveAll(name, "/");
    return name;
}

} // namespace halvor
