// Converts between Lua tables and protocol-buffer messages by reflection (see PbModule.h for the
// mapping). Failures throw std::runtime_error naming the field.
#pragma once
#include <google/protobuf/message.h>
#include <lua.hpp>

namespace halvor::previous {

class PbCodec {
public:
    // Fills message from the table at index.
    static void FromLua(lua_State* L, int index, google::protobuf::Message& message);
    // Pushes a table holding the message's present fields.
    static void ToLua(lua_State* L, const google::protobuf::Message& message);
};

} // namespace halvor::previous
