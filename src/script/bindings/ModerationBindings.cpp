// Text moderation: the local sensitive-word filter and its string helpers, and the cloud text scan.
#include "moderation/SensitiveWordUtils.h"
#include "moderation/StringUtils.h"
#include "moderation/scan/CloudTextScan.h"
#include "script/binding/Class.h"
#include "script/bindings/Bindings.h"

namespace halvor {
namespace {

CloudTextScan& ScriptScanner() {
    static CloudTextScan scanner(ScanCore::ScanSettings::FromEnvironment());
    return scanner;
}

} // namespace

void BindModeration(lua_State* L) {
    // Scripts call the scanner statically: one scanner for the process, made from the settings of the
    // environment at the first Init. A text left empty (or nil in a table with holes, which reads as
    // empty) is not sent and stays a pass; before Init, or for no list at all, CheckMultiText answers nil.
    lua::StaticClass(L, "ScanCore.CloudTextScan")
        .StaticMethod("Init", [] { ScriptScanner().Init(); })
        .StaticMethod("CheckMultiText",
                      [](const std::optional<std::vector<std::string>>& texts) -> std::optional<std::vector<int>> {
                          if (!texts) return std::nullopt;
                          std::vector<std::optional<std::string>> items(texts->begin(), texts->end());
                          return ScriptScanner().CheckMultiText(items);
                      });
    lua::StaticClass(L, "SensitiveWordUtils")
        .Constant("QueryFlag", SensitiveWordUtils::QueryFlag)
        .StaticMethod("Init", static_cast<bool (*)(const std::string&)>(&SensitiveWordUtils::Init))
        .StaticMethod("IsContaintSensitiveWord", &SensitiveWordUtils::IsContaintSensitiveWord)
        .StaticMethod("GetSensitiveWord", &SensitiveWordUtils::GetSensitiveWord)
        .StaticMethod("ReplaceSensitiveWord", &SensitiveWordUtils::ReplaceSensitiveWord)
        .StaticMethod("FindFirst", &SensitiveWordUtils::FindFirst)
        .StaticMethod("UpdateSensitveWordBitFile",
                      static_cast<void (*)(const std::string&)>(&SensitiveWordUtils::UpdateSensitveWordBitFile));
    lua::StaticClass(L, "StringUtils")
        .StaticMethod("ContainChineseMark", &StringUtils::ContainChineseMark)
        .StaticMethod("ContainEmoj", &StringUtils::ContainEmoj)
        .RawStaticMethod("ParseDictionary", [](lua_State* state) -> int {
            std::map<std::string, std::string> map;
            try {
                map = StringUtils::ParseDictionary(luaL_checkstring(state, 1));
            } catch (const std::exception& e) {
                return luaL_error(state, "%s", e.what());
            }
            lua_createtable(state, 0, static_cast<int>(map.size()));
            for (const auto& [k, v] : map) {
                lua_pushlstring(state, v.data(), v.size());
                lua_setfield(state, -2, k.c_str());
            }
            return 1;
        });
}

} // namespace halvor
