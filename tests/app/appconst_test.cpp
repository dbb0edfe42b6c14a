/*
 * Pins the exact paths, server addresses and developer switches that the shell's constants yield
 * on different platforms, and the rules for reading numbers from text. The constant tests run on
 * the throw-away device, so expected paths are built from its folders with Dir. Some values are
 * worked out when read and others are stored at the first touch, so a test sets platform, SDK and
 * settings first and reads afterwards. The address tests put a fake host activity behind
 * SetServerURL and then read back the addresses derived from its answer. The number test needs no
 * device and stands on its own.
 */
#include <fmt/format.h>

#include "app/NumberText.h"
#include "app_fixture.h"

using engine::RuntimePlatform;
using halvor::AppConst;
using halvor::LuaConst;

namespace {

class AppConstTest : public apptest::Device {};

TEST_F(AppConstTest, HeaderTextAndItsPrintableFormAgree) {
    std::string printable;
    // The unsigned type keeps bytes from 0x80 up at two hex digits instead of a negative number.
    // Two digits per byte and a dash between bytes make 3n - 1 characters, so the length of 32
    // checked below means 11 bytes, which Offset must equal too.
    for (unsigned char c : AppConst::AssetBundleHeaderData)
        printable += (printable.empty() ? "" : "-") + fmt::format("{:02X}", c);
    EXPECT_EQ(AppConst::AssetBundleHeaderDataBytesString, printable);
    EXPECT_EQ(AppConst::AssetBundleHeaderDataBytesString.size(), 32u);
    EXPECT_EQ(static_cast<std::size_t>(AppConst::Offset), AppConst::AssetBundleHeaderData.size());
}

// A stored 1 alone switches a mode on: a missing key, 0, 2 and -1 all read as false. The cases
// share one store, so the key is deleted before each; -99 in a failure message stands for the
// missing key.
TEST_F(AppConstTest, DeveloperSwitchesAreTrueOnlyForOne) {
    struct Case {
        std::optional<int> stored;
        bool reads;
    } cases[] = {{std::nullopt, false}, {0, false}, {1, true}, {2, false}, {-1, false}};
    for (auto& c : cases) {
        engine::Preferences::DeleteKey("AppDebugMode");
        if (c.stored) engine::Preferences::SetInt("AppDebugMode", *c.stored);
        EXPECT_EQ(AppConst::DebugMode(), c.reads) << (c.stored ? *c.stored : -99);
    }
    AppConst::SetLuaByteMode(true);
    EXPECT_EQ(engine::Preferences::GetInt("LuaByteMode"), 1);
    AppConst::SetOpenLuaProfiler(true);
    AppConst::SetOpenLuaProfiler(false);
    EXPECT_EQ(engine::Preferences::GetInt("LuaProfiler"), 0);
    // The stored key need not resemble the method name: this switch lives under LuaReloadKey.
    // Renaming a key would make the shell lose the values already saved on a device.
    AppConst::SetOpenLuaReload(true);
    EXPECT_TRUE(AppConst::OpenLuaReload());
    EXPECT_EQ(engine::Preferences::GetInt("LuaReloadKey"), 1);
    EXPECT_FALSE(AppConst::NoHotFix());
}

// Editors read from StreamingAssets under the application folder, the others from the persistent
// folder. Among these, the Windows player alone adds a channel folder, here PC_1027 from the
// fixture's default SDK.
TEST_F(AppConstTest, DataPathPerPlatform) {
    const std::string persistent = Dir("persistent"), data = Dir("app");
    struct Case {
        RuntimePlatform platform;
        std::string expected;
    } cases[] = {
        {RuntimePlatform::Android, persistent + "/halvor/"},
        {RuntimePlatform::IPhonePlayer, persistent + "/halvor/"},
        {RuntimePlatform::WindowsEditor, data + "/StreamingAssets/"},
        {RuntimePlatform::OSXEditor, data + "/StreamingAssets/"},
        {RuntimePlatform::WindowsPlayer, persistent + "/halvor/PC_1027/"},
        {RuntimePlatform::LinuxPlayer, persistent + "/halvor/"},
    };
    for (auto& c : cases) {
        UsePlatform(c.platform);
        EXPECT_EQ(AppConst::DataPath(), c.expected) << engine::RuntimePlatformName(c.platform);
    }
}

TEST_F(AppConstTest, WindowsChannelBuildsKeepSeparateContentButAndroidDoesNot) {
    const std::string persistent = Dir("persistent");
    struct Case {
        RuntimePlatform platform;
        const char* name;
        int number;
        std::string expected;
    } cases[] = {
        {RuntimePlatform::WindowsPlayer, "a", 1, persistent + "/halvor/a_1/"},
        {RuntimePlatform::WindowsPlayer, "b", 2, persistent + "/halvor/b_2/"},
        {RuntimePlatform::Android, "a", 1, persistent + "/halvor/"},
        {RuntimePlatform::Android, "b", 2, persistent + "/halvor/"},
    };
    for (auto& c : cases) {
        UsePlatform(c.platform);
        // Has to come before the reads: it resets the constants, so VersionFilePath is computed
        // again for this channel. Channel b with number 2 gives b_2 on Windows, while on Android
        // both channels share one folder.
        UseSdk(std::make_unique<apptest::ChannelSdk>(c.name, c.number));
        EXPECT_EQ(AppConst::DataPath(), c.expected);
        EXPECT_EQ(AppConst::VersionFilePath(), c.expected + "files.txt");
    }
}

TEST_F(AppConstTest, DebugModeMovesDataPathAtOnceButNotTheFieldsComputedBefore) {
    UsePlatform(RuntimePlatform::LinuxPlayer);
    const std::string before = Dir("persistent") + "/halvor/";
    // Read before debug mode is switched on, so the stored file paths are computed from the normal
    // folder. DataPath itself is worked out at each call and moves at once, while the three file
    // paths below keep the old folder until the next reset.
    ASSERT_EQ(AppConst::DataPath(), before);
    AppConst::SetDebugMode(true);
    EXPECT_EQ(AppConst::DataPath(), Dir("app") + "/StreamingAssets/");
    EXPECT_EQ(AppConst::VersionFilePath(), before + "files.txt");
    EXPECT_EQ(AppConst::UpdateVersionFilePath(), before + "version.txt");
    EXPECT_EQ(AppConst::AssetManifestFile(), before + "asset/asset");
}

TEST_F(AppConstTest, FieldsAreComputedAtFirstTouch) {
    UsePlatform(RuntimePlatform::LinuxPlayer);
    const std::string local = Dir("persistent") + "/halvor/";
    EXPECT_EQ(AppConst::AssetBundlePath(), local + "asset");
    EXPECT_EQ(AppConst::LuaBundlePath(), local + "lua");
    EXPECT_EQ(AppConst::PlatformFilePath(), local + "platform.txt");
    EXPECT_EQ(AppConst::StreamingBundlePath(), Dir("package") + "/asset/");
    // Unlike the Android form of AppContentPath, this one has no jar scheme and no slash after the
    // exclamation mark, so the two are not interchangeable.
    EXPECT_EQ(AppConst::AndroidStreamingBundlePath(), Dir("app") + "!assets/asset/");
    EXPECT_EQ(AppConst::SensitiveWorldPath(), Dir("app") + "/Codes/LuaScripts/");
    EXPECT_EQ(AppConst::AnimaInfoFile(), Dir("app") + "/EditorConfigs/AnimaInfo.Json");
    // The texts are compared as they are, so the /../ part stays unresolved and the folder's
    // spelling is part of the expected value.
    EXPECT_EQ(AppConst::LuaUploadPath_Android(), Dir("app") + "/../UploadFiles/Andorid/lua");
    EXPECT_EQ(AppConst::AssetUploadPath_IOS(), Dir("app") + "/../UploadFiles/IOS/asset");
    EXPECT_EQ(AppConst::CurProjectDir(), std::filesystem::current_path().string() + "/");
    EXPECT_FALSE(AppConst::UpdateMode());
    EXPECT_TRUE(AppConst::LuaBundleMode());
    // The setter replaces the stored value even after the first touch has computed it.
    AppConst::SetShaderBundleName("Other");
    EXPECT_EQ(AppConst::ShaderBundleName(), "Other");
}

// Android content is addressed by a jar URL into the package, iOS content by the Raw folder, and
// the desktop and editor cases by the plain package folder. The expected values end in a slash, so
// a file name can be appended directly.
TEST_F(AppConstTest, AppContentPathPerPlatform) {
    struct Case {
        RuntimePlatform platform;
        std::string expected;
    } cases[] = {
        {RuntimePlatform::IPhonePlayer, Dir("app") + "/Raw/"},
        {RuntimePlatform::Android, "jar:file://" + Dir("app") + "!/assets/"},
        {RuntimePlatform::LinuxPlayer, Dir("package") + "/"},
        {RuntimePlatform::WindowsEditor, Dir("package") + "/"},
    };
    for (auto& c : cases) {
        UsePlatform(c.platform);
        EXPECT_EQ(AppConst::AppContentPath(), c.expected);
    }
}

TEST_F(AppConstTest, ServerAddressesComeFromTheHostActivity) {
    auto host = std::make_shared<apptest::FakeActivityHost>();
    host->answer = "http://game.example:9000";
    engine::HostBridge::Install(host);
    // The counter is a running total, so it is noted first and compared afterwards: one call of
    // SetServerURL must release exactly one class handle.
    const auto released = engine::HostBridge::ReleasedClassHandles();

    AppConst::SetServerURL();

    EXPECT_EQ(AppConst::Domain(), "http://game.example:9000");
    EXPECT_EQ(AppConst::HotFixUrl(), "http://game.example:9000/mvfix.ashx");
    EXPECT_EQ(AppConst::WebInfoUrl(), "http://game.example:9000/ver.ashx");
    EXPECT_EQ(engine::HostBridge::ReleasedClassHandles(), released + 1);
}

TEST_F(AppConstTest, FailingHostKeepsTheBuiltInAddresses) {
    halvor::Settings::Current().gameServerUrl = "http://builtin.example";
    // Makes the constants pick up the address just written to the settings, whatever was computed
    // from the old one during SetUp.
    AppConst::ResetForTests();

    AppConst::SetServerURL(); // no host at all, as on a desktop
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "java.lang.ClassNotFoundException: com.varo.game.MainActivity"));
    EXPECT_EQ(AppConst::Domain(), "http://builtin.example");
    EXPECT_EQ(AppConst::HotFixUrl(), "http://builtin.example/mvfix.ashx");

    auto host = std::make_shared<apptest::FakeActivityHost>();
    // Now the class is found but the call throws. The error is logged, the built-in address stays,
    // and the class handle must still be released, so the count rises by one on the failing path
    // as well.
    host->fail = true;
    engine::HostBridge::Install(host);
    const auto released = engine::HostBridge::ReleasedClassHandles();
    AppConst::SetServerURL();
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "java.lang.NoSuchMethodError: getGameServerURL"));
    EXPECT_EQ(AppConst::WebInfoUrl(), "http://builtin.example/ver.ashx");
    EXPECT_EQ(engine::HostBridge::ReleasedClassHandles(), released + 1);
}

// An empty answer is not treated as a failure: it replaces the built-in address, and the derived
// address is left with its path alone.
TEST_F(AppConstTest, EmptyHostAnswerIsStoredUnchanged) {
    auto host = std::make_shared<apptest::FakeActivityHost>();
    engine::HostBridge::Install(host);
    AppConst::SetServerURL();
    EXPECT_EQ(AppConst::Domain(), "");
    EXPECT_EQ(AppConst::HotFixUrl(), "/mvfix.ashx");
}

TEST_F(AppConstTest, StepReportEndpointFollowsTheAnalyticsSetting) {
    halvor::Settings::Current().analyticsHost = "http://stats.example:81";
    // The step report address is built from analyticsHost, not from the game server address.
    EXPECT_EQ(AppConst::StepInfoUrl(), "http://stats.example:81/point.ashx");
}

TEST_F(AppConstTest, ScriptFoldersComeFromTheDataPath) {
    const std::string d = Dir("app");
    EXPECT_EQ(LuaConst::rootDir(), d + "/Codes/LuaScripts");
    EXPECT_EQ(LuaConst::baseLuaDir(), d + "/Codes/LuaScripts/Base");
    EXPECT_EQ(LuaConst::luaDir(), d + "/Codes/LuaScripts/Online");
    EXPECT_EQ(LuaConst::onlineLuaDir(), LuaConst::luaDir());
    EXPECT_EQ(LuaConst::morvaLuaDir(), d + "/Codes/LuaScripts/Morva");
    // These two lie under the persistent folder and contain Android even though the fixture runs
    // as a Linux player; the script folders above lie under the application folder.
    EXPECT_EQ(LuaConst::luaResDir(), Dir("persistent") + "/Android/Lua");
    EXPECT_EQ(LuaConst::zbsDir(), Dir("persistent") + "/Android/Lua/mobdebug/");
    EXPECT_TRUE(LuaConst::openLuaSocket());
    EXPECT_FALSE(LuaConst::openLuaDebugger());
}

TEST_F(AppConstTest, ChannelInfoJoinsNameAndNumber) {
    UseSdk(std::make_unique<apptest::ChannelSdk>("abc", 12));
    EXPECT_EQ(halvor::AppMgr::GetChannelInfo(), "abc_12");
}

// White space around the number and one leading sign are accepted, but the rest must be digits to
// the end, so 12abc and 1 2 give no value. The largest 32-bit value, 2147483647, is read; one more
// gives no value instead of wrapping round.
TEST(NumberText, ParsesDecimalTextLikeTheServersWriteIt) {
    struct Case {
        const char* text;
        std::optional<std::int32_t> value;
    } cases[] = {{"2318", 2318},
                 {" 42\r\n", 42},
                 {"-5", -5},
                 {"+7", 7},
                 {"0", 0},
                 {"", std::nullopt},
                 {"abc", std::nullopt},
                 {"12abc", std::nullopt},
                 {"2147483647", 2147483647},
                 {"2147483648", std::nullopt},
                 {"+-1", std::nullopt},
                 {"1 2", std::nullopt}};
    for (auto& c : cases) EXPECT_EQ(halvor::ParseInt32(c.text), c.value) << c.text;
}

} // namespace
