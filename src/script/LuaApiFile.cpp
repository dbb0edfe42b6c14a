/*
 * Runs RegisterBindings, as the script engine does at its start, on a state that lives only for
 * this call, and collects the whole text before replacing the file.
 */
#include "script/LuaApiFile.h"

#include <sstream>

#include "engine/io/FileWriter.h"
#include "engine/scene/Log.h"
#include "script/LuaState.h"
#include "script/binding/Api.h"
#include "script/bindings/Bindings.h"

namespace halvor {

bool WriteLuaApiFile(const std::string& path) {
    LuaState state;
    RegisterBindings(state.L());
    std::ostringstream text;
    lua::Api::Of(state.L()).WriteAnnotations(text);
    if (engine::WriteFileReplacing(path, std::string_view(text.str()))) return true;
    engine::Log::Error("cannot write " + path);
    return false;
}

} // namespace halvor
