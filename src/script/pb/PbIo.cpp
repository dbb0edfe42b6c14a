// pb.io: whole files and the standard streams in binary, answering true or nil and a message.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/io/FileWriter.h"
#include "script/pb/PbData.h"

namespace halvor::pb {
namespace {

// Leaves nil and a message as the two Lua results. The reason is read from errno at the moment of
// the call, so a missing file gives something like "cannot open 'a.pb': No such file or
// directory".
int Failure(lua_State* L, const char* what, const char* name) {
    lua_pushnil(L);
    lua_pushfstring(L, "%s '%s': %s", what, name, std::strerror(errno));
    return 2;
}

// Writes every data argument from `from` on.
bool WriteAll(lua_State* L, std::FILE* file, int from) {
    int top = lua_gettop(L);
    for (int i = from; i <= top; ++i) {
        std::string_view data = CheckData(L, i);
        if (std::fwrite(data.data(), 1, data.size(), file) != data.size()) return false;
    }
    // fwrite may only have filled the buffer; flushing makes an error such as a full disk show up
    // in this result.
    return std::fflush(file) == 0;
}

int Read(lua_State* L) {
    const char* name = luaL_optstring(L, 1, nullptr);
    std::FILE* file = name ? std::fopen(name, "rb") : stdin;
    if (!file) return Failure(L, "cannot open", name);
    std::string bytes;
    char chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.append(chunk, n);
    // fread gives 0 both at the end and on an error, so ferror tells them apart, and it must be
    // asked while the stream is still open. stdin is not closed.
    bool failed = std::ferror(file) != 0;
    if (name) std::fclose(file);
    if (failed) return Failure(L, "cannot read", name ? name : "stdin");
    lua_pushlstring(L, bytes.data(), bytes.size());
    return 1;
}

int Write(lua_State* L) {
    if (!WriteAll(L, stdout, 1)) return Failure(L, "cannot write", "stdout");
    lua_pushboolean(L, 1);
    return 1;
}

int Dump(lua_State* L) {
    const char* name = luaL_checkstring(L, 1);
    std::string bytes;
    // All arguments are checked and joined before the file is touched, so a value of the wrong
    // type raises with nothing written.
    for (int i = 2; i <= lua_gettop(L); ++i) bytes += CheckData(L, i);
    std::string error;
    if (!engine::WriteFileReplacing(name, bytes, &error)) {
        lua_pushnil(L);
        lua_pushfstring(L, "cannot write '%s': %s", name, error.c_str());
        return 2;
    }
    lua_pushboolean(L, 1);
    return 1;
}

} // namespace

int OpenIo(lua_State* L) {
    static const luaL_Reg functions[] = {{"read", Read}, {"write", Write}, {"dump", Dump}, {nullptr, nullptr}};
    lua_newtable(L);
    luaL_register(L, nullptr, functions);
    return 1;
}

} // namespace halvor::pb
