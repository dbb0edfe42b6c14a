#include "script/binding/Ref.h"

#include "engine/scene/MainThread.h"

namespace halvor::lua {

Ref::Ref(lua_State* L, int index) {
    if (lua_isnoneornil(L, index)) return;
    lua_State* main = MainThread(L);
    lua_pushvalue(L, index);
    if (main != L) lua_xmove(L, main, 1);
    int ref = luaL_ref(main, LUA_REGISTRYINDEX);
    slot_ = std::make_shared<Slot>(Alive(main), main, ref);
}

Ref::Slot::~Slot() {
    if (thread == std::this_thread::get_id()) {
        if (*alive) luaL_unref(L, LUA_REGISTRYINDEX, ref);
        return;
    }
    // Dropped on a worker (say, after an HTTP callback): the registry belongs to the state's thread.
    // Without a running player the slot stays taken until the state closes.
    engine::MainThread::Post([alive = alive, L = L, ref = ref] {
        if (*alive) luaL_unref(L, LUA_REGISTRYINDEX, ref);
    });
}

void Ref::Push(lua_State* L) const {
    if (Valid())
        lua_rawgeti(L, LUA_REGISTRYINDEX, slot_->ref);
    else
        lua_pushnil(L);
}

} // namespace halvor::lua
