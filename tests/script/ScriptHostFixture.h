// A throw-away device for the script host tests: its own folders and preference store, scripts written
// to a source tree and built into script bundles of the package, the resource index read, and the
// log captured.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "app/AppConst.h"
#include "app/startup/AppMgr.h"
#include "engine/platform/Application.h"
#include "engine/resources/AssetBundle.h"
#include "engine/scene/Log.h"
#include "engine/io/PackagedFiles.h"
#include "engine/io/Preferences.h"
#include "hotupdate/index/ResourceFileMgr.h"
#include "script/LuaFileUtils.h"
#include "script/ScriptBundleBuilder.h"

// Gives each test a private folder tree under the temp directory and points the engine's paths,
// package files and preferences at it, so the static state the scripts rely on starts fresh. A
// test writes sources with Script, then calls BuildPackage, which turns them into bundles, lists
// them in files.txt and loads that index. Log lines are sorted into infos and errors by a listener
// that lives from SetUp to TearDown, and Logged and CountLogged search them under the same lock.
class ScriptHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        // Process id plus test name keeps test processes running side by side out of each other's
        // folders.
        root_ = fs::temp_directory_path() / ("halvor-script-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left by an earlier process with the same id would otherwise leak old bundles or
        // preferences into this run.
        fs::remove_all(root_);
        fs::create_directories(root_ / "package");
        fs::create_directories(root_ / "persistent");
        engine::Log::SetEcho(false);
        engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer);
        engine::Application::SetPaths((root_ / "app").string(), (root_ / "persistent").string(),
                                      (root_ / "package").string());
        engine::PackagedFiles::SetRoot((root_ / "package").string());
        engine::Preferences::Open((root_ / "prefs.db").string());
        halvor::AppConst::ResetForTests();
        halvor::LuaConst::ResetForTests();
        halvor::AppMgr::ResetForTests();
        halvor::LuaFileUtils::Dispose();
        // Only the Error level goes to errors; warnings land in infos with the plain messages.
        listener_ = engine::Log::AddListener([this](engine::LogLevel level, const std::string& text) {
            std::lock_guard lock(logLock_);
            (level == engine::LogLevel::Error ? errors : infos).push_back(text);
        });
    }

    void TearDown() override {
        // Removed first, so lines logged by the clean-up below no longer reach this object.
        engine::Log::RemoveListener(listener_);
        halvor::LuaFileUtils::Dispose();
        engine::AssetBundle::UnloadAllAssetBundles(true);
        halvor::AppMgr::ResetForTests();
        engine::Preferences::Close();
        halvor::AppConst::ResetForTests();
        halvor::LuaConst::ResetForTests();
        // Comes last, after the bundles are unloaded and the preference store is closed, because
        // both work on files in this folder.
        std::filesystem::remove_all(root_);
    }

    // A script below the source tree's script root (Codes/LuaScripts).
    void Script(const std::string& relative, const std::string& text) { Write(ScriptsRoot() / relative, text); }
    std::filesystem::path ScriptsRoot() const { return root_ / "src" / "Codes" / "LuaScripts"; }

    // Builds the script bundles into the package, writes its files.txt and reads the index.
    void BuildPackage() {
        // The bundles must be on disk before the walk below, since the index is made from the
        // files found there.
        halvor::ScriptBundleBuilder::WriteTo(ScriptsRoot(), root_ / "package");
        std::string index;
        for (auto& entry : std::filesystem::recursive_directory_iterator(root_ / "package")) {
            if (!entry.is_regular_file()) continue;
            std::string name = std::filesystem::relative(entry.path(), root_ / "package").generic_string();
            // Paths are relative with forward slashes, so package/sub/a.bin becomes
            // "sub/a.bin|0|0". The list leaves itself out, which matters when a test builds a
            // second time.
            if (name != "files.txt") index += name + "|0|0\n";
        }
        Write(root_ / "package" / "files.txt", index);
        halvor::ResourceFileMgr::Init();
    }

    static void Write(const std::filesystem::path& path, const std::string& text) {
        std::filesystem::create_directories(path.parent_path());
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // caller reads it back. An existing file is replaced.
        std::ofstream(path, std::ios::binary) << text;
    }

    // Matches whole lines, not parts of them, and looks at infos only: an error line is not found
    // here.
    bool Logged(const std::string& text) const {
        std::lock_guard lock(logLock_);
        for (auto& line : infos)
            if (line == text) return true;
        return false;
    }
    int CountLogged(const std::string& text) const {
        std::lock_guard lock(logLock_);
        int n = 0;
        for (auto& line : infos) n += line == text;
        return n;
    }

    std::filesystem::path root_;
    // A test that reads these directly while a connection is running should hold logLock_ as well.
    std::vector<std::string> infos, errors;

    // Guards infos and errors, which the connection's I/O thread writes too.
    mutable std::mutex logLock_;

private:
    int listener_ = 0;
};
