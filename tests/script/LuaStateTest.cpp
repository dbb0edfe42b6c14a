/*
 * Checks how DoString reports a chunk that fails to compile or run: it returns false, logs one
 * message and leaves the Lua stack empty.
 */
#include "ScriptTestSupport.h"

namespace {

using LuaStateTest = ScriptTest;

TEST_F(LuaStateTest, FailuresAreLoggedWithTracebackAndReported) {
    struct Case {
        const char* code;
        const char* logged;
    };
    // Lua can raise any value. A string is logged as it is, a plain table by its type, and one
    // with __tostring through that function.
    const Case cases[] = {
        {"local function inner() error('deep failure') end inner()", "deep failure"},
        {"error({})", "(error object is a table value)"},
        {"error(setmetatable({}, {__tostring = function() return 'custom' end}))", "custom"},
    };
    for (const auto& c : cases) {
        errors.clear();
        EXPECT_FALSE(state.DoString(c.code, "chunk")) << c.code;
        ASSERT_EQ(errors.size(), 1u) << c.code;
        EXPECT_NE(errors[0].find(c.logged), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("stack traceback:"), std::string::npos) << errors[0];
    }
    EXPECT_EQ(lua_gettop(L()), 0);
}

TEST_F(LuaStateTest, SyntaxErrorsAreLoggedUnderTheChunkName) {
    EXPECT_FALSE(state.DoString("local = 1", "Broken.lua"));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Broken.lua"), std::string::npos) << errors[0];
    EXPECT_EQ(lua_gettop(L()), 0);
}

TEST_F(LuaStateTest, RunsCodeUnderTheChunkName) {
    EXPECT_TRUE(state.DoString("where = debug.getinfo(1, 'S').source", "Main.lua"));
    // The chunk name arrives unchanged, with no '@' or '=' put before it.
    EXPECT_EQ(Eval("where"), "Main.lua");
    EXPECT_TRUE(errors.empty());
}

} // namespace
