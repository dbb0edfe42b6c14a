// A Lua state with the native libraries for the script tests, plus helpers to run code and read results.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Log.h"
#include "script/LuaLibraries.h"
#include "script/LuaState.h"

class ScriptTest : public ::testing::Test {
protected:
    ScriptTest() {
        engine::Log::SetEcho(false);
        listener_ = engine::Log::AddListener([this](engine::LogLevel level, const std::string& text) {
            if (level == engine::LogLevel::Error) errors.push_back(text);
        });
        halvor::LuaLibraries::OpenAll(L());
    }
    ~ScriptTest() override { engine::Log::RemoveListener(listener_); }

    lua_State* L() const { return state.L(); }

    // Runs code; a failure is a test failure showing the logged error.
    void Run(const std::string& code) {
        size_t before = errors.size();
        bool ok = state.DoString(code, "test");
        ASSERT_TRUE(ok) << (errors.size() > before ? errors.back() : "(nothing logged)");
    }

    // tostring() of a Lua expression.
    std::string Eval(const std::string& expression) {
        std::string text;
        int top = lua_gettop(L());
        if (luaL_loadstring(L(), ("return tostring(" + expression + ")").c_str()) != 0 ||
            lua_pcall(L(), 0, 1, 0) != 0) {
            text = std::string("error: ") + lua_tostring(L(), -1);
        } else {
            text = lua_tostring(L(), -1);
        }
        lua_settop(L(), top);
        return text;
    }

    // The message of the error raised by code, or "" when it runs through.
    std::string ErrorOf(const std::string& code) {
        int top = lua_gettop(L());
        std::string text;
        if (luaL_loadstring(L(), code.c_str()) != 0 || lua_pcall(L(), 0, 0, 0) != 0)
            text = lua_isstring(L(), -1) ? lua_tostring(L(), -1) : "(non-string error)";
        lua_settop(L(), top);
        return text;
    }

    halvor::LuaState state;
    std::vector<std::string> errors;

private:
    int listener_ = 0;
};
