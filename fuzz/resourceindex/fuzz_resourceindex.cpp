// Feeds arbitrary text to the resource index reader as the lines of files.txt, and checks that every
// name it keeps is a safe relative name whose load path lies below the package folder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "app/AppConst.h"
#include "engine/platform/Application.h"
#include "engine/scene/Log.h"
#include "engine/io/PackagedFiles.h"
#include "engine/io/SafePath.h"
#include "hotupdate/index/ResourceFileMgr.h"

namespace {

const std::string& PackageRoot() {
    static const std::string root = [] {
        engine::Log::SetEcho(false);
        const auto base = std::filesystem::temp_directory_path() / ("halvor-fuzz-index-" + std::to_string(::getpid()));
        std::filesystem::create_directories(base / "package");
        engine::Application::SetPaths((base / "app").string(), (base / "persistent").string(),
                                      (base / "package").string());
        engine::PackagedFiles::SetRoot((base / "package").string());
        halvor::AppConst::ResetForTests();
        return (base / "package").string();
    }();
    return root;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& root = PackageRoot();
    const std::string text(reinterpret_cast<const char*>(data), size);
    halvor::ResourceFileMgr::InitEx(engine::SplitLines(text));
    halvor::ResourceFileMgr::ForeachFile([&](const std::string& name) {
        auto info = halvor::ResourceFileMgr::GetFileInfo(name);
        if (!info || info->FileName != name || !engine::IsSafeRelativePath(name)) std::abort();
        if (info->LoadPath != root + "/" + name) std::abort();
    });
    return 0;
}
