/*
 * Checks that the native Lua libraries built into the state can be found, required and used from
 * scripts. Each gets a small task with a known answer instead of a test of its whole interface.
 */
#include "ScriptTestSupport.h"

namespace {

using LibrariesTest = ScriptTest;

TEST_F(LibrariesTest, EveryNativeLibraryIsLoadedUnderItsName) {
    for (const char* name : {"pb", "lpeg", "bit", "socket.core", "cjson", "cjson.safe"})
        EXPECT_EQ(Eval("type(package.loaded['" + std::string(name) + "'])"), "table") << name;
    // An entry in package.preload is a loader that require calls when the module isn't loaded yet.
    // mime.core is checked here alone, not among the loaded ones.
    EXPECT_EQ(Eval("type(package.preload['socket.core'])"), "function");
    EXPECT_EQ(Eval("type(package.preload['mime.core'])"), "function");
}

// The same malformed JSON goes to both variants: cjson raises an error, so it needs pcall, while
// cjson.safe returns nil and a message.
TEST_F(LibrariesTest, EveryNativeLibraryRequiresAndWorks) {
    Run(R"(
        local pb = require 'pb'
        assert(type(pb.encode) == 'function')

        local lpeg = require 'lpeg'
        local digits = lpeg.C(lpeg.R('09')^1)
        local list = lpeg.Ct(digits * (',' * digits)^0)
        local found = list:match('12,3,456')
        assert(#found == 3 and found[3] == '456')

        local bit = require 'bit'
        assert(bit.band(0xff, 0x0f) == 0x0f and bit.lshift(1, 10) == 1024 and bit.tohex(255, 2) == 'ff')

        local socket = require 'socket.core'
        assert(type(socket.gettime()) == 'number' and type(socket.tcp) == 'function')

        local cjson = require 'cjson'
        local decoded = cjson.decode(cjson.encode({name = '名字', list = {1, 2, 3}}))
        assert(decoded.name == '名字' and decoded.list[3] == 3)
        assert(not pcall(cjson.decode, '{bad'))

        local safe = require 'cjson.safe'
        local value, err = safe.decode('{bad')
        assert(value == nil and type(err) == 'string')

        local mime = require 'mime.core'
        assert(mime.b64('hello') == 'aGVsbG8=')
        assert(mime.unb64('aGVsbG8=') == 'hello')
    )");
}

// Port 0 lets the system choose a free port, which getsockname then reports. One thread can play
// both sides because the listen queue completes the connection before accept is called. The
// timeouts turn a lost message into a failure instead of a hang.
TEST_F(LibrariesTest, SocketTalksOverLoopback) {
    Run(R"(
        local socket = require 'socket.core'
        local server = assert(socket.tcp())
        assert(server:bind('127.0.0.1', 0))
        assert(server:listen(1))
        local _, port = server:getsockname()
        local client = assert(socket.tcp())
        client:settimeout(2)
        assert(client:connect('127.0.0.1', port))
        server:settimeout(2)
        local peer = assert(server:accept())
        assert(client:send('ping\n'))
        peer:settimeout(2)
        assert(peer:receive('*l') == 'ping')
        peer:close() client:close() server:close()
    )");
}

} // namespace
