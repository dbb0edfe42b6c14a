/*
 * Packs the Lua scripts of a source tree into bundles, then indexes the output folder afresh;
 * builder errors come out as ContentError.
 */
#include "ScriptBundleCommand.h"

#include "ContentBuilder.h"
#include "engine/io/FileWriter.h"
#include "script/ScriptBundleBuilder.h"

namespace halvor::content {

int BuildScriptBundles(const std::filesystem::path& src, const std::filesystem::path& out) {
    int bundles = 0;
    try {
        bundles = ScriptBundleBuilder::WriteTo(src / "Codes" / "LuaScripts", out);
    } catch (const ScriptBundleError& e) {
        throw ContentError(e.what());
    }
    // Follows WriteTo, as the index must list the bundles just written.
    const std::filesystem::path index = out / "files.txt";
    if (!engine::WriteFileReplacing(index.string(), IndexFolder(out)))
        throw ContentError(index.string() + ": cannot be written");
    return bundles;
}

} // namespace halvor::content
