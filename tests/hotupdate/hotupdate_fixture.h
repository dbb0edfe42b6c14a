// A throw-away device for the hot-update tests: a simulated Android with its own package folder,
// persistent folder and preference store, and the log captured.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "app/AppConst.h"
#include "engine/platform/Application.h"
#include "engine/scene/Log.h"
#include "engine/io/PackagedFiles.h"
#include "engine/io/Preferences.h"

// SetUp points the engine's global settings at a folder of this test's own, and TearDown undoes
// that; derived fixtures must call both.
class DeviceFolders : public ::testing::Test {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        // Process id and test name keep test processes that run side by side out of each other's
        // folders.
        root_ = fs::temp_directory_path() / ("halvor-hotupdate-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what a crashed run with the same process id may have left.
        fs::remove_all(root_);
        fs::create_directories(root_ / "package");
        fs::create_directories(root_ / "persistent");
        engine::Application::SetPlatform(engine::RuntimePlatform::Android);
        engine::Application::SetPaths((root_ / "app").string(), (root_ / "persistent").string(),
                                      (root_ / "package").string());
        engine::PackagedFiles::SetRoot((root_ / "package").string());
        engine::Preferences::Open((root_ / "prefs.db").string());
        // Reset after platform and paths are set, so that values kept from an earlier test are not
        // used with the new folders.
        halvor::AppConst::ResetForTests();
        engine::Log::SetEcho(false);
        // The engine logs from its workers too.
        listener_ = engine::Log::AddListener([this](engine::LogLevel level, const std::string& line) {
            // Logged takes the same lock, so a test may search the lines while workers still add
            // to them.
            std::lock_guard lock(linesMutex_);
            lines_.push_back({level, line});
        });
    }
    void TearDown() override {
        // The listener holds a pointer to this fixture, so it is removed before the fixture's
        // members go away.
        engine::Log::RemoveListener(listener_);
        // The preference store lives below root_ and is closed before the folder is deleted.
        engine::Preferences::Close();
        engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer);
        halvor::AppConst::ResetForTests();
        std::filesystem::remove_all(root_);
    }

    std::string Package(const std::string& name) const { return (root_ / "package" / name).string(); }
    // The local content root of the simulated device.
    std::string Local(const std::string& name) const { return halvor::AppConst::DataPath() + name; }

    static void Write(const std::string& path, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // Binary mode keeps line breaks exactly as given. The temporary stream closes at the end
        // of the statement, so the file is complete when Write returns.
        std::ofstream(path, std::ios::binary) << text;
    }

    // Matches level and whole text; part of a line is not enough.
    bool Logged(engine::LogLevel level, const std::string& line) const {
        std::lock_guard lock(linesMutex_);
        for (auto& l : lines_)
            if (l.level == level && l.text == line) return true;
        return false;
    }

    struct Line {
        engine::LogLevel level;
        std::string text;
    };
    std::filesystem::path root_;
    std::vector<Line> lines_;
    // Mutable so that the const Logged can lock it.
    mutable std::mutex linesMutex_;
    int listener_ = 0;
};
