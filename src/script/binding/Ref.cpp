#include "script/binding/Ref.h"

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
    if (*alive) luaL_unref(L, LUA_REGISTRYINDEX, ref);
}

void Ref::Push(lua_State* L) const {
    if (Valid())
        lua_rawgeti(L, LUA_REGISTRYINDEX, slot_->ref);
    else
        lua_pushnil(L);
}

} // namespace halvor::lua
