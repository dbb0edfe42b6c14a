#include "ScriptBundleCommand.h"

#include <fstream>

#include "ContentBuilder.h"
#include "script/ScriptBundleBuilder.h"

namespace halvor::content {

int BuildScriptBundles(const std::filesystem::path& src, const std::filesystem::path& out) {
    int bundles = 0;
    try {
        bundles = ScriptBundleBuilder::WriteTo(src / "Codes" / "LuaScripts", out);
    } catch (const ScriptBundleError& e) {
        throw ContentError(e.what());
    }
    const std::filesystem::path index = out / "files.txt";
    const std::filesystem::path temporary = out / "files.txt.tmp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file << IndexFolder(out);
        file.flush();
        if (!file) throw ContentError(index.string() + ": cannot be written");
    }
    std::filesystem::rename(temporary, index);
    return bundles;
}

} // namespace halvor::content
