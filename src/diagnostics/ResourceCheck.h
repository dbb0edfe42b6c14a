// A column of five large buttons for the script-memory checks: clean (no action), print the Lua
// memory, record before and after, and compare the two records.
#pragma once
#include <array>
#include <functional>
#include <string>

#include "engine/scene/Behaviour.h"

namespace halvor {

class ResourceCheck : public engine::Behaviour {
public:
    struct Actions {
        std::function<void()> PrintLua;
        std::function<void(bool)> RecordLua;
        std::function<void()> CompareTwoLuaFile;
    };
    static constexpr std::array<const char*, 5> Labels = {
        "<size=100>清理</size>", "<size=100>输出lua</size>", "<size=100>记录lua对比前</size>",
        "<size=100>记录lua对比后</size>", "<size=100>开始对比</size>"};

    // The script-memory operations live above this layer; the start-up hands them in.
    static void SetActions(Actions actions);
    // What the button at `index` does.
    static void Press(int index);

protected:
    void OnGui() override;
};

} // namespace halvor
