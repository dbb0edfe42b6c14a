// The Android bridge against a simulated host: the host calls the shell makes, the caches, the guarded
// and unguarded failures, the receiver's messages and the clipboard.
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>

#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/platform/FakeHost.h"
#include "engine/scene/Log.h"
#include "engine/scene/Player.h"
#include "engine/scene/SceneObject.h"
#include "hotupdate/index/EncryptUtils.h"
#include "sdk/ClipboardHelper.h"
#include "sdk/SDKCallBack.h"
#include "sdk/SDKInterfaceAndroid.h"
#include "sdk/SdkUtils.h"

using engine::FakeHost;
using engine::HostValue;
using halvor::SDK::SDKCallBack;
using halvor::SDK::SDKInterfaceAndroid;

namespace {

// SetUp registers this class as a separate literal, so the two strings have to change together.
// Otherwise the answers programmed under this name would belong to a class the host does not know.
const std::string Activity = "com.varo.game.MainActivity";

// Gives each test its own FakeHost, installed as the process-wide bridge, and sorts log output
// into two lists the tests can inspect. Tests change the host's answers while running, so the
// order of Answer, Fail and the SDK call is part of what they check.
class Android : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        // The directory carries the test's name and is deleted both here and in TearDown, so
        // leftovers from an aborted run cannot leak into the next one.
        dir_ = std::filesystem::temp_directory_path() /
               ("halvor-android-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir_);
        engine::Application::SetPaths((dir_ / "app").string(), (dir_ / "persistent").string(), (dir_ / "pkg").string());
        engine::Application::SetPlatform(engine::RuntimePlatform::Android);
        host = std::make_shared<FakeHost>();
        for (auto* cls : {"com.varo.game.MainActivity", "com.thirdparty.share.ShareManager", "com.game.ClipboardHelper",
                          engine::HostBridge::PlayerClassName})
            host->AddClass(cls);
        // Programmed before the bridge is installed, so the object is there for any
        // SDKInterfaceAndroid a test builds. The id 7 is arbitrary: no test compares it.
        host->Answer(Activity, "getCommonInstance", engine::HostObjectRef{Activity, 7});
        engine::HostBridge::Install(host);
        // Anything that is not an Error, warnings included, lands in infos, so errors.size()
        // counts error lines alone.
        listener_ = engine::Log::AddListener([this](engine::LogLevel level, const std::string& text) {
            if (level == engine::LogLevel::Error)
                errors.push_back(text);
            else
                infos.push_back(text);
        });
    }
    void TearDown() override {
        // The listener captured this, so it has to go before the fixture does. The bridge and the
        // platform are global state and are put back for whatever test runs next in the process.
        engine::Log::RemoveListener(listener_);
        engine::HostBridge::Uninstall();
        engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer);
        std::filesystem::remove_all(dir_);
    }

    // Matches on the method name alone, whatever the class, and includes calls that failed.
    std::size_t CallCount(const std::string& method) const { return host->CallsTo(method).size(); }

    std::shared_ptr<FakeHost> host;
    std::vector<std::string> errors, infos;

private:
    std::filesystem::path dir_;
    int listener_ = 0;
};

// Checks the outgoing call and ignores what the operation returns, which is why no answers are
// programmed for these methods. The three AddLocalPush rows go to the same host method with 12, 10
// and 7 arguments, so the argument list is what tells the overloads apart.
TEST_F(Android, OperationsCallTheHostMethodsByName) {
    SDKInterfaceAndroid sdk;
    struct Row {
        std::function<void()> call;
        std::string method;
        std::vector<HostValue> args;
    } rows[] = {
        {[&] { sdk.DoLogin(); }, "doLogin", {}},
        {[&] { sdk.DoLoginWeChat(); }, "doLoginWeChat", {}},
        {[&] { sdk.GetAppId(); }, "getAppId", {}},
        {[&] { sdk.GetKeyStringValue("k"); }, "tryGetApplicationMetaDataStringValue", {std::string("k")}},
        {[&] { sdk.ShowCustomerService(true); }, "showCustomerServiceSystem", {true}},
        {[&] { sdk.SetSdkVisible(false); }, "ShowGameFloat", {false}},
        {[&] { sdk.Install(); }, "InstallApk", {}},
        {[&] { sdk.IsUseSDKExit(); }, "isHaveThirdPartyExit", {}},
        {[&] { sdk.CheckHuganbao("p"); }, "GetHuGanBao", {std::string("p")}},
        {[&] { sdk.GetJPushRID(); }, "GetJPushRegisterId", {}},
        {[&] { sdk.Pay("u", 3, 6.5f, "o", "n", "k", "p", "v", "s"); },
         "pay",
         {std::string("u"), 3, 6.5f, std::string("o"), std::string("n"), std::string("k"), std::string("p"),
          std::string("v"), std::string("s")}},
        {[&] { sdk.CustomPay("t", "u", 3, 6.5f, "o", "n", "k", "p", "v", "s"); },
         "CustomPay",
         {std::string("t"), std::string("u"), 3, 6.5f, std::string("o"), std::string("n"), std::string("k"),
          std::string("p"), std::string("v"), std::string("s")}},
        {[&] { sdk.AddLocalPush("i", "t", "s", "b", true, 1, 2027, 1, 2, 3, 4, 5); },
         "AddLocalPush",
         {std::string("i"), std::string("t"), std::string("s"), std::string("b"), true, 1, 2027, 1, 2, 3, 4, 5}},
        {[&] { sdk.AddLocalPush("i", "t", "s", "b", false, 1, 6, 3, 4, 5); },
         "AddLocalPush",
         {std::string("i"), std::string("t"), std::string("s"), std::string("b"), false, 1, 6, 3, 4, 5}},
        {[&] { sdk.AddLocalPush("i", "t", "s", "b", false, 0, 90); },
         "AddLocalPush",
         {std::string("i"), std::string("t"), std::string("s"), std::string("b"), false, 0, 90}},
    };
    for (auto& row : rows) {
        // Drops the calls made by the constructor and by earlier rows, so that calls[0] below
        // belongs to this row.
        host->ClearCalls();
        row.call();
        auto calls = host->Calls();
        // Has to be an ASSERT because calls[0] is read next. A failure here ends the whole test,
        // so later rows are not run.
        ASSERT_EQ(calls.size(), 1u) << row.method;
        EXPECT_EQ(calls[0].className, Activity);
        EXPECT_FALSE(calls[0].isStatic);
        EXPECT_EQ(calls[0].method, row.method);
        EXPECT_EQ(calls[0].args, row.args) << row.method;
    }
    // The base behaviour stays on Android: these reach no host method.
    host->ClearCalls();
    sdk.OpenPhotoLibrary();
    sdk.OpenCamera();
    sdk.SaveImageToPhotoLibrary("x.png");
    sdk.ShowRequestStoreReview();
    sdk.ShowAccountCenter();
    EXPECT_TRUE(host->Calls().empty());
}

// Walks through four cache policies on one object by changing the host's answer between reads; the
// call counts show which reads came from the cache.
TEST_F(Android, CachesKeepKnownAnswersAndAskAgainOtherwise) {
    SDKInterfaceAndroid sdk;
    // A guarded failure is logged once and read as 0, and that 0 is not kept. The second read asks
    // again and gets 1001, and the third still returns 1001 although the host now says 2002.
    host->Fail(Activity, "getChannel", "java.lang.IllegalStateException: not ready");
    EXPECT_EQ(sdk.GetChannel(), 0);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "java.lang.IllegalStateException: not ready");
    host->Answer(Activity, "getChannel", 1001);
    EXPECT_EQ(sdk.GetChannel(), 1001);
    host->Answer(Activity, "getChannel", 2002);
    EXPECT_EQ(sdk.GetChannel(), 1001);
    // The failed call counts too: one failed, one answered, and the third read served from the
    // cache.
    EXPECT_EQ(CallCount("getChannel"), 2u);

    host->Answer(Activity, "getChannelName", std::string(""));
    EXPECT_EQ(sdk.GetChannelName(), "");
    EXPECT_EQ(sdk.GetChannelName(), ""); // an empty name counts as known
    EXPECT_EQ(CallCount("getChannelName"), 1u);

    // Unlike the channel name, an empty version is not kept. The first read gets the empty text,
    // the second asks again and gets "14", the third comes from the cache, which makes two calls.
    host->Answer(Activity, "getSystemVersion", std::string(""));
    sdk.GetSystemVersion();
    host->Answer(Activity, "getSystemVersion", std::string("14"));
    EXPECT_EQ(sdk.GetSystemVersion(), "14");
    EXPECT_EQ(sdk.GetSystemVersion(), "14");
    EXPECT_EQ(CallCount("getSystemVersion"), 2u);

    // An empty id is replaced by the device's own identifier, and that substitute is cached. The
    // later answer "late" is therefore not seen, and the host is asked once.
    host->Answer(Activity, "getGameUDID", std::string(""));
    EXPECT_EQ(sdk.GetUDID(), engine::Device::uniqueIdentifier());
    host->Answer(Activity, "getGameUDID", std::string("late"));
    EXPECT_EQ(sdk.GetUDID(), engine::Device::uniqueIdentifier());
    EXPECT_EQ(CallCount("getGameUDID"), 1u);

    // A result of the wrong kind is a failed call, not a crash.
    host->Answer(Activity, "getAppId", std::string("80"));
    EXPECT_EQ(sdk.GetAppId(), 0);
}

TEST_F(Android, SdkLoginIsNeverAskedOnTheTestChannels) {
    // Each channel needs a new object because a known channel is cached per object. The host would
    // answer true, so a false result can come only from the channel check on this side.
    for (int channel : {30002, 30003}) {
        SDKInterfaceAndroid sdk;
        host->Answer(Activity, "getChannel", channel);
        host->Answer(Activity, "IsUseSDKLogin", true);
        EXPECT_FALSE(sdk.IsUseSDKLogin());
    }
    EXPECT_EQ(CallCount("IsUseSDKLogin"), 0u);
    // The answer true for IsUseSDKLogin is still in force from the loop, so on channel 1001 it
    // comes through.
    SDKInterfaceAndroid sdk;
    host->Answer(Activity, "getChannel", 1001);
    EXPECT_TRUE(sdk.IsUseSDKLogin());
    // Being logged in means having a non-empty user name. The same object turns from false to
    // true, so an empty name is not remembered.
    host->Answer(Activity, "getUserName", std::string(""));
    EXPECT_FALSE(sdk.HadLogin());
    host->Answer(Activity, "getUserName", std::string("player"));
    EXPECT_TRUE(sdk.HadLogin());
}

// Sharing lets the host's exception through as HostError, where GetChannel would log it and return
// 0. Callers of such members have to handle the exception themselves.
TEST_F(Android, UnguardedCallsRaise) {
    SDKInterfaceAndroid sdk;
    host->Fail("com.thirdparty.share.ShareManager", "directShareImageForQuarn", "java.io.FileNotFoundException: a.png");
    EXPECT_THROW(sdk.YouMengShare("wx", "a.png"), engine::HostError);
    host->Answer("com.thirdparty.share.ShareManager", "directShareImageForQuarn", {});
    sdk.YouMengShare("wx", "a.png");
    auto calls = host->CallsTo("directShareImageForQuarn");
    // The call that threw was recorded as well, so the successful one is at index 1.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_TRUE(calls[1].isStatic);
    EXPECT_EQ(calls[1].args, (std::vector<HostValue>{std::string("wx"), std::string("a.png")}));

    // With no bridge installed even construction throws. TearDown uninstalls a second time
    // afterwards.
    engine::HostBridge::Uninstall();
    EXPECT_THROW(SDKInterfaceAndroid{}, engine::HostError);
}

// Builds a real 2 by 3 picture in memory, with width and height different so that swapped
// dimensions would show up in the texture test.
std::string TinyPngBase64() {
    std::vector<std::uint8_t> png;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 2;
    image.height = 3;
    image.format = PNG_FORMAT_RGBA;
    // Two by three pixels of four RGBA bytes make 24 bytes, each set to 200.
    std::vector<std::uint8_t> pixels(2 * 3 * 4, 200);
    png_alloc_size_t size = 0;
    // With a null buffer libpng only works out the size needed; the second call writes into a
    // buffer of that size.
    png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
    png.resize(size);
    png_image_write_to_memory(&image, png.data(), &size, 0, pixels.data(), 0, nullptr);
    return halvor::EncryptUtils::EncodeBase64Bytes(png);
}

// Adds a hand-stepped player and the message receiver to the simulated host, and records what the
// receiver passes to the script handler as (method, text) pairs.
class Receiver : public Android {
protected:
    void SetUp() override {
        Android::SetUp();
        // The player has to exist before Instance(), because the receiver lives on a scene object.
        player_ = std::make_unique<engine::Player>(engine::ClockKind::Manual);
        receiver = SDKCallBack::Instance();
        receiver->OnSdkCallback = halvor::SDK::SdkHandler::WithIdentity(
            [this](const std::string& m, const std::string& t) { got.emplace_back(m, t); }, this, nullptr);
    }
    void TearDown() override {
        // Reverses SetUp: the player goes while the bridge and the log listener are still in
        // place.
        player_.reset();
        Android::TearDown();
    }
    // Posts a message to the scene object by name, then steps one frame so that its effects can be
    // checked as soon as this returns.
    void Send(const std::string& method, const std::string& text) {
        engine::HostBridge::PostMessage("SDKCallBack", method, text);
        player_->Step();
    }

    // Not owned here: the pointer is dead once a test destroys the receiver's scene object.
    SDKCallBack* receiver = nullptr;
    std::vector<std::pair<std::string, std::string>> got;
    std::unique_ptr<engine::Player> player_;
};

// Most rows pass through unchanged, but some are rewritten. Progress "512:1024" becomes 512 / 1024
// = "0.50"; a part that is no number or a zero total gives "0.00"; text without exactly two parts
// is dropped. OnSDKInit arrives as OnSDKActionResult with JSON in which quotes are escaped.
TEST_F(Receiver, MessagesReachTheScriptsHandler) {
    struct Row {
        std::string method, text;
        std::vector<std::pair<std::string, std::string>> expected;
    } rows[] = {
        {"OnSDKLoginSuccess", "userid:a,token:b", {{"OnSDKLoginSuccess", "userid:a,token:b"}}},
        {"OnPayCancel", "order", {{"OnPayCancel", "order"}}},
        {"CurUserIsTapTapChannel", "9", {{"OnCurUserIsTapTapChannel", "9"}}},
        {"OnDownLoadApkProgress", "512:1024", {{"OnDownLoadApkProgress", "0.50"}}},
        {"OnDownLoadApkProgress", "x:4", {{"OnDownLoadApkProgress", "0.00"}}},
        {"OnDownLoadApkProgress", "7:0", {{"OnDownLoadApkProgress", "0.00"}}},
        {"OnDownLoadApkProgress", "5", {}},
        {"OnDownLoadApkProgress", "1:2:3", {}},
        {"OnDownLoadApkProgress", "", {}},
        {"OnSDKInit", "1", {{"OnSDKActionResult", R"({"action":"0","result":"1"})"}}},
        {"OnSDKInit", "0", {{"OnSDKActionResult", R"({"action":"0","result":"0"})"}}},
        {"OnSDKInit", "a\"b", {{"OnSDKActionResult", R"({"action":"0","result":"a\"b"})"}}},
        {"OnSendGameStep", "3", {}},
        {"NoSuchMessage", "3", {}},
    };
    for (auto& row : rows) {
        // Cleared for each row, so an empty expected list proves that the handler was not called.
        got.clear();
        Send(row.method, row.text);
        EXPECT_EQ(got, row.expected) << row.method << " " << row.text;
    }
}

// The state is updated even when no script handler is set. Text "1" turns it on, while "true"
// turns it off again, so the word is not read as a boolean.
TEST_F(Receiver, InitialisationStateChangesWithoutAHandler) {
    receiver->OnSdkCallback = {};
    Send("OnSDKInit", "1");
    EXPECT_TRUE(halvor::SdkUtils::IsInit());
    Send("OnSDKInit", "true");
    EXPECT_FALSE(halvor::SdkUtils::IsInit());
}

TEST_F(Receiver, PickedImagesBecomeTextures) {
    std::vector<std::shared_ptr<engine::Texture>> pictures;
    halvor::SdkUtils::SetOpenPhotoLibrary(halvor::SDK::OpenPhotoLibrary::WithIdentity(
        [&](std::shared_ptr<engine::Texture> t) { pictures.push_back(std::move(t)); }, &pictures, nullptr));
    // Cancelling is silent: the count of one error after the next message belongs to the invalid
    // base64. Valid base64 that holds no picture adds the second error, and neither reaches the
    // handler.
    Send("PickImageCallBack_Base64", "Cancel");
    Send("PickImageCallBack_Base64", "not base64!");
    EXPECT_EQ(errors.size(), 1u);
    Send("PickImageCallBack_Base64", halvor::EncryptUtils::EncodeBase64("plain words, not a picture"));
    EXPECT_EQ(errors.size(), 2u);
    EXPECT_TRUE(pictures.empty());
    Send("PickImageCallBack_Base64", TinyPngBase64());
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0]->width(), 2);
    EXPECT_EQ(pictures[0]->height(), 3);
}

TEST_F(Receiver, AppQuitQuitsAndADestroyedReceiverComesBackWithoutHandlers) {
    Send("AppQuit", "");
    EXPECT_TRUE(player_->quitRequested());
    // From here on receiver dangles. Instance() builds a new object that does not inherit the old
    // handler, so it would have to be set again.
    engine::SceneObject::DestroyImmediate(receiver->sceneObject());
    SDKCallBack* fresh = SDKCallBack::Instance();
    EXPECT_FALSE(fresh->OnSdkCallback);
    EXPECT_NE(engine::SceneObject::Find("SDKCallBack"), nullptr);
}

// Key names match in any case. A space inside a value, text after the token or an empty user id
// makes the whole text fail, and then neither value is returned, even if one part looked valid.
TEST(LoginInfo, ParsesUserIdAndToken) {
    struct Row {
        std::string text, user, token;
    } rows[] = {
        {"userid:abc,token:x_1", "abc", "x_1"},
        {"USERID:abc,TOKEN:x_1", "abc", "x_1"},
        {"userid:a b,token:x", "", ""},
        {"userid:abc,token:x_1 extra", "", ""},
        {"userid:,token:x", "", ""},
    };
    for (auto& row : rows) {
        // Starting from "?" shows that a failed parse clears both outputs instead of leaving them
        // untouched.
        std::string user = "?", token = "?";
        SDKCallBack::ParseLoginInfo(row.text, user, token);
        EXPECT_EQ(user, row.user) << row.text;
        EXPECT_EQ(token, row.token) << row.text;
    }
}

TEST_F(Android, ClipboardCopiesThroughANewHelperObject) {
    // The activity comes from the player class, and its reference with id 3 must reappear as the
    // first argument of the copy.
    host->Answer(engine::HostBridge::PlayerClassName, "currentActivity", engine::HostObjectRef{Activity, 3});
    halvor::ClipboardHelper::Copy("复制");
    // The host records a constructor call as "<init>", so this counts the helper objects created.
    ASSERT_EQ(CallCount("<init>"), 1u);
    auto copies = host->CallsTo("copyTextToClipboard");
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].className, "com.game.ClipboardHelper");
    EXPECT_EQ(copies[0].args, (std::vector<HostValue>{engine::HostObjectRef{Activity, 3}, std::string("复制")}));
    EXPECT_EQ(infos.back(), ":::::::ANDROID _copyTextToClipboard");

    host->Answer(engine::HostBridge::PlayerClassName, "currentActivity", {}); // no activity: no copy, same log
    halvor::ClipboardHelper::Copy("x");
    // Calls are not cleared in between, so the total staying at one means the second Copy did not
    // reach the host.
    EXPECT_EQ(host->CallsTo("copyTextToClipboard").size(), 1u);
    EXPECT_EQ(infos.back(), ":::::::ANDROID _copyTextToClipboard");
}

} // namespace
