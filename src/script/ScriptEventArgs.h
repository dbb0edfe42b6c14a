// The framework event a script fires through the event component: a kind id, the script's own value
// and its sender, recycled through the reference pool like every event record.
#pragma once
#include "framework/GameEventArgs.h"
#include "script/binding/Ref.h"

namespace halvor {

class ScriptEventArgs final : public OrinFramework::GameEventArgs {
public:
    int Id() const override { return id; }
    void Clear() override {
        id = 0;
        data.Reset();
        sender.Reset();
    }

    int id = 0;
    lua::Ref data;
    lua::Ref sender;
};

} // namespace halvor
