// Text moderation: the local sensitive-word filter and its string helpers.
#include "moderation/SensitiveWordUtils.h"
#include "moderation/StringUtils.h"
#include "script/binding/Class.h"
#include "script/bindings/Bindings.h"

namespace halvor {

void BindModeration(lua_State* L) {
    lua::StaticClass(L, "SensitiveWordUtils")
        .Constant("QueryFlag", SensitiveWordUtils::QueryFlag)
        .StaticMethod("Init", static_cast<bool (*)(const std::string&)>(&SensitiveWordUtils::Init))
        .StaticMethod("IsContaintSensitiveWord", &SensitiveWordUtils::IsContaintSensitiveWord)
        .StaticMethod("GetSensitiveWord", &SensitiveWordUtils::GetSensitiveWord)
        .StaticMethod("ReplaceSensitiveWord", &SensitiveWordUtils::ReplaceSensitiveWord)
        .StaticMethod("FindFirst", &SensitiveWordUtils::FindFirst);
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
