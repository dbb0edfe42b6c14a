// A throw-away device for the application-shell tests: platform, folders and preference store of its
// own, a chosen SDK answer, the log captured, and every static of the shell reset around each test.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/AppConst.h"
#include "app/startup/AppMgr.h"
#include "app/Settings.h"
#include "engine/platform/Application.h"
#include "engine/platform/HostBridge.h"
#include "engine/scene/Log.h"
#include "engine/io/PackagedFiles.h"
#include "engine/io/Preferences.h"
#include "sdk/SDKInterfacePC.h"
#include "sdk/SDKWrapper.h"

namespace apptest {

// The desktop answers with a chosen channel name and number.
class ChannelSdk : public halvor::SDK::SDKInterfacePC {
public:
    // Takes the name by value and moves it in, so the instance keeps its own copy and a literal
    // such as "PC" can be passed straight to it.
    ChannelSdk(std::string name, int number) : name_(std::move(name)), number_(number) {}
    int GetChannel() override { return number_; }
    std::string GetChannelName() override { return name_; }

private:
    std::string name_;
    int number_;
};

// The Android host activity, answering getGameServerURL with a chosen text or failing.
class FakeActivityHost : public engine::IHost {
public:
    // One answer serves any static method: CallStatic looks at neither the class nor the
    // arguments.
    std::string answer;
    // Checked before the answer is given, so a failing host throws even when an answer is set.
    bool fail = false;
    // Only this exact class name exists on the host; a lookup of another name answers false.
    bool HasClass(const std::string& className) override { return className == "com.varo.game.MainActivity"; }
    engine::HostValue CallStatic(const std::string&, const std::string& method,
                                 const std::vector<engine::HostValue>&) override {
        // The failure carries the text Java itself uses for an absent method, with the requested
        // method's name at the end.
        if (fail) throw engine::HostError("java.lang.NoSuchMethodError: " + method);
        return answer;
    }
    engine::HostValue GetStatic(const std::string&, const std::string&) override { return {}; }
    engine::HostValue Call(const engine::HostObjectRef&, const std::string&,
                           const std::vector<engine::HostValue>&) override {
        return {};
    }
};

// Base for tests that touch the shell's statics. SetUp and TearDown form a pair: what one installs
// or changes, the other puts back, so a derived fixture that overrides them has to call both.
class Device : public ::testing::Test {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        // Process id and test name together keep test processes running side by side out of each
        // other's folders.
        root_ = fs::temp_directory_path() / ("halvor-app-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that ended before its TearDown may have left a folder of the same name, and old
        // files in it would be taken for this test's own.
        fs::remove_all(root_);
        fs::create_directories(root_ / "package");
        // This is a copy, taken before a test can edit the live settings; TearDown assigns it
        // back.
        savedSettings_ = halvor::Settings::Current();
        engine::Log::SetEcho(false);
        engine::HostBridge::Uninstall();
        UsePlatform(engine::RuntimePlatform::LinuxPlayer);
        engine::Application::SetPaths((root_ / "app").string(), (root_ / "persistent").string(),
                                      (root_ / "package").string());
        engine::PackagedFiles::SetRoot((root_ / "package").string());
        // The store lies directly under the root folder, which therefore has to exist by now.
        engine::Preferences::Open((root_ / "prefs.db").string());
        UseSdk(std::make_unique<ChannelSdk>("PC", 1027));
        halvor::AppMgr::InstallStartUp(); // as at boot: creating the root behaviour starts the shell
        // The listener comes last, so lines logged by the set-up above are not captured. It writes
        // into this fixture and must be gone before the fixture is destroyed.
        listener_ = engine::Log::AddListener([this](engine::LogLevel level, const std::string& line) {
            lines_.push_back({level, line});
        });
    }

    void TearDown() override {
        // Removed first, so that whatever the resets below log no longer reaches this fixture.
        engine::Log::RemoveListener(listener_);
        // Start-up turns the log off for some channels, and that switch would otherwise carry over
        // into the next test.
        engine::Log::SetEnabled(true);
        engine::HostBridge::Uninstall();
        halvor::AppMgr::ResetForTests();
        halvor::SDK::SDKWrapper::ResetForTests();
        halvor::AppConst::ResetForTests();
        halvor::LuaConst::ResetForTests();
        // The store is closed before its folder is deleted at the end.
        engine::Preferences::Close();
        halvor::Settings::Current() = savedSettings_;
        engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer);
        std::filesystem::remove_all(root_);
    }

    // The next touch of the constants and the SDK sees the new platform.
    void UsePlatform(engine::RuntimePlatform platform) {
        engine::Application::SetPlatform(platform);
        // The constants are reset after the switch, so they cannot be filled again from the old
        // platform in between.
        halvor::AppConst::ResetForTests();
        halvor::LuaConst::ResetForTests();
    }
    // The wrapper takes ownership of the SDK. A test that wants to look at it later has to keep
    // its own pointer.
    void UseSdk(std::unique_ptr<halvor::SDK::SDKInterface> sdk) {
        halvor::SDK::SDKWrapper::ResetForTests(std::move(sdk));
        halvor::AppConst::ResetForTests();
    }

    std::string Dir(const std::string& sub) const { return (root_ / sub).string(); }
    static void Write(const std::string& path, const std::string& text) {
        // Folders are made on demand, since SetUp creates only the package folder.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // Binary mode keeps the text byte for byte, including a trailing newline. The temporary
        // stream closes at the end of the statement, so the file is complete when Write returns.
        std::ofstream(path, std::ios::binary) << text;
    }
    // Both the level and the whole line must match; a line that merely contains the text does not
    // count.
    bool Logged(engine::LogLevel level, const std::string& line) const {
        for (auto& l : lines_)
            if (l.level == level && l.text == line) return true;
        return false;
    }
    int CountLogged(const std::string& line) const {
        int n = 0;
        // The comparison adds 1 or 0, whatever the level of the line.
        for (auto& l : lines_) n += l.text == line;
        return n;
    }

    struct Line {
        engine::LogLevel level;
        std::string text;
    };
    std::filesystem::path root_;
    std::vector<Line> lines_;
    int listener_ = 0;
    halvor::Settings savedSettings_;
};

} // namespace apptest
