// The update screen's reactions to the update's events: texts, the bar, message boxes and their
// buttons pressed through injected pointer events, the second loading screen, the speed line.
#include <cmath>

#include "assets/IResourceMgr.h"
#include "assets/RefCounter.h"
#include "engine/scene/Prefab.h"
#include "engine/uikit/Button.h"
#include "engine/uikit/Text.h"
#include "hotupdate/MessageBox.h"
#include "update_view_fixture.h"

namespace {

using halvor::Events;
using halvor::UpdateView;

// The "(no Text)" marker keeps a missing component apart from an empty label, which several tests
// expect as "", so a lost Text fails the comparison instead of dereferencing null.
std::string TextOf(engine::SceneObject* o) {
    auto* text = o->GetComponent<engine::ui::Text>();
    return text ? text->text() : "(no Text)";
}

TEST_F(UpdateViewTest, StartScreenShowsNoBarNoDialogAndTheGameInfo) {
    ASSERT_NE(View().viewObject(), nullptr);
    EXPECT_FALSE(Node("ExtractProgress")->activeSelf());
    EXPECT_FALSE(Node("TipView")->activeSelf());
    // The label is hidden by disabling its Text component while the node stays in place, hence
    // enabled() here and activeSelf() for the bar and the dialog.
    EXPECT_FALSE(Part<engine::ui::Text>("UpdateProgress").enabled());
    EXPECT_EQ(TextOf(Node("Text")), "");
    EXPECT_EQ(TextOf(Node("GameInfo/Chanel")), "PC_1027");
    EXPECT_EQ(TextOf(Node("GameInfo/Version")), "Ver:1.0_1");
    EXPECT_TRUE(Node("RawImage/Title")->activeSelf());
    EXPECT_FALSE(Node("RawImage/Xianxing")->activeSelf());
}

// Together with the start screen test, which expects the title without the badge, this covers
// three combinations: 9999 shows both, 8888 shows neither.
TEST_F(UpdateViewTest, ChannelsShowTheBadgeOrHideTheTitle) {
    struct Case {
        int channel;
        bool badge, title;
    } cases[] = {{9999, true, true}, {8888, false, false}};
    for (auto c : cases) {
        UseSdk(std::make_unique<apptest::ChannelSdk>("PC", c.channel));
        // Dropping the view makes the next Node() call build a new one, so it is constructed with
        // the SDK set just above; a kept view would still show the previous case.
        view_.reset();
        EXPECT_EQ(Node("RawImage/Xianxing")->activeSelf(), c.badge) << c.channel;
        EXPECT_EQ(Node("RawImage/Title")->activeSelf(), c.title) << c.channel;
    }
}

// One view lives through the whole sequence, so each step also checks that the new event
// overwrites what the previous one left on the shared labels.
TEST_F(UpdateViewTest, StatusAndProgressFollowTheEvents) {
    View();
    Raise(Events::UpdateStart);
    EXPECT_EQ(TextOf(Node("Text")), "开始检测更新");
    RaiseMsg(Events::ShowUpdateText, "正在下载");
    EXPECT_EQ(TextOf(Node("Text")), "正在下载");
    RaiseProgress(Events::ShowDownloadProgress, 3, 8);
    EXPECT_TRUE(Node("ExtractProgress")->activeSelf());
    // 3 of 8 is 0.375 on the slider, and the label gives the same value as 37.50% followed by the
    // raw counts.
    EXPECT_FLOAT_EQ(Part<engine::ui::Slider>("ExtractProgress").value(), 0.375f);
    EXPECT_EQ(TextOf(Node("UpdateProgress")), "文件更新进度:37.50%,3/8");
    EXPECT_TRUE(Part<engine::ui::Text>("UpdateProgress").enabled());
    // Moving files reuses the download's label but shows the percentage without counts: 2500 of
    // 10000 gives 25.00%.
    RaiseProgress(Events::ShowMoveProgress, 2500, 10000);
    EXPECT_EQ(TextOf(Node("UpdateProgress")), "正在更新文件:25.00%");
    RaiseProgress(Events::ShowMoveProgress, 0, 0); // an empty total shows nothing done, not NaN
    EXPECT_EQ(TextOf(Node("UpdateProgress")), "正在更新文件:0.00%");
    RaiseMsg(Events::DownloadProgress, "1.00 MB/2.00 MB");
    EXPECT_EQ(TextOf(Node("UpdateProgress")), "1.00 MB/2.00 MB");
    Raise(Events::DownloadSpeedUpdate);
    EXPECT_EQ(TextOf(Node("SpeedText")), "0 Bytes/s");
    // An empty text clears the label and also disables it, undoing what the progress events
    // switched on.
    View().ShowProgress(0.5f, "");
    EXPECT_FALSE(Part<engine::ui::Text>("UpdateProgress").enabled());
    EXPECT_EQ(TextOf(Node("UpdateProgress")), "");
    Raise(Events::UpdateSuccess);
    EXPECT_EQ(TextOf(Node("Text")), "正在进入游戏,请稍候");
}

// What a button press must lead to. Quit sets the player's quit flag, the next three each raise
// exactly one event, and Nothing closes the box with neither.
enum class Outcome { Quit, Retry, WithoutWifi, ReGetUrl, Nothing };

TEST_F(UpdateViewTest, EveryFailureShowsItsBoxAndItsButtonsAnswer) {
    struct Case {
        std::uint32_t event;
        std::string text;
        Outcome confirm, cancel;
    } cases[] = {
        {Events::AssetManifestError, "资源索引文件读取失败,请重新打开游戏尝试!", Outcome::Quit, Outcome::Quit},
        {Events::DickFull, "存储空间不足,请清理后再重新打开游戏!", Outcome::Quit, Outcome::Quit},
        {Events::NotInWifi, "当前不是WiFi网络,是否继续下载?", Outcome::WithoutWifi, Outcome::Quit},
        {Events::NetNotConnect, "无法连接网络,点击确定重试,点击取消退出游戏", Outcome::Retry, Outcome::Quit},
        {Events::GetHotfixUrlFail, "获取更新地址失败,点击确定重试,点击取消退出游戏", Outcome::ReGetUrl, Outcome::Quit},
        {Events::HotfixCheckFail, "更新检测失败请重试", Outcome::Retry, Outcome::Quit},
        {Events::HotfixDownloadFail, "下载更新文件失败请重试", Outcome::Retry, Outcome::Quit},
        {Events::UpdateFail, "更新失败请重试", Outcome::Retry, Outcome::Quit},
        {Events::DownloadFailByNoNetwork, "网络连接断开，请重新尝试", Outcome::Nothing, Outcome::Quit},
        {Events::DownloadFailByThreeTimes, "下载更新文件失败重启游戏尝试", Outcome::Quit, Outcome::Quit},
    };
    for (auto& c : cases) {
        for (const char* button : {"Confirm", "Cancel"}) {
            // Each button needs its own run: a press closes the box, and a quit requested by an
            // earlier case would otherwise still be set when the flag is checked below.
            Restart();
            View();
            std::vector<std::uint32_t> raised;
            // All three answer events are watched in every case, so a button that raises the wrong
            // one, or an extra one, makes the vectors differ.
            for (auto id : {Events::RetryUpdate, Events::UpdateWithoutWifi, Events::ReGetHotfixUrl})
                halvor::EventManager::Shared().AddListener(
                    id, halvor::EventHandler([&raised, id](halvor::EventArg) { raised.push_back(id); }));
            // This event carries its own message, which the box must show as sent; for the others
            // the text comes from the view, and the table holds the expected wording.
            if (c.event == Events::NotInWifi)
                RaiseMsg(c.event, c.text);
            else
                Raise(c.event);
            ASSERT_TRUE(Node("TipView")->activeSelf()) << std::hex << c.event;
            EXPECT_EQ(TextOf(Node("TipView/Dialog/Tip")), c.text);
            Press(std::string("TipView/Dialog/") + button);
            const Outcome expected = std::string(button) == "Confirm" ? c.confirm : c.cancel;
            // Stays empty for Quit and Nothing, which therefore also require that no answer event
            // was raised.
            std::vector<std::uint32_t> want;
            if (expected == Outcome::Retry) want = {Events::RetryUpdate};
            if (expected == Outcome::WithoutWifi) want = {Events::UpdateWithoutWifi};
            if (expected == Outcome::ReGetUrl) want = {Events::ReGetHotfixUrl};
            EXPECT_FALSE(Node("TipView")->activeSelf()) << std::hex << c.event << " " << button;
            EXPECT_EQ(raised, want) << std::hex << c.event << " " << button;
            EXPECT_EQ(player_->quitRequested(), expected == Outcome::Quit) << std::hex << c.event << " " << button;
            // The listeners hold a reference to raised, which ends with this iteration, so they
            // must be gone before the next case raises anything.
            halvor::EventManager::ResetShared();
        }
    }
}

// Both failures use the same dialog. Confirm must run the answer of the box now showing, which is
// to quit; a retry count above zero would mean the first box's callback had survived.
TEST_F(UpdateViewTest, ASecondFailureReplacesTheFirst) {
    View();
    int retries = 0;
    halvor::EventManager::Shared().AddListener(Events::RetryUpdate,
                                               halvor::EventHandler([&](halvor::EventArg) { ++retries; }));
    Raise(Events::UpdateFail);
    Raise(Events::DickFull);
    EXPECT_EQ(TextOf(Node("TipView/Dialog/Tip")), "存储空间不足,请清理后再重新打开游戏!");
    Press("TipView/Dialog/Confirm");
    EXPECT_EQ(retries, 0);
    EXPECT_TRUE(player_->quitRequested());
}

// The listener raises the new failure while the Confirm press is still being handled. The old box
// therefore has to close before its callback runs, since closing afterwards would hide the new
// one.
TEST_F(UpdateViewTest, ARetryThatFailsAtOnceKeepsItsNewBox) {
    View();
    halvor::EventManager::Shared().AddListener(
        Events::RetryUpdate, halvor::EventHandler([](halvor::EventArg) { Raise(Events::HotfixCheckFail); }));
    Raise(Events::NetNotConnect);
    Press("TipView/Dialog/Confirm");
    EXPECT_TRUE(Node("TipView")->activeSelf());
    EXPECT_EQ(TextOf(Node("TipView/Dialog/Tip")), "更新检测失败请重试");
}

// Units step by 1024, with whole numbers for bytes and two decimals above. The unit is chosen
// before rounding, so 1073741823, one byte short of a GB, reads 1024.00 MB. The last case does not
// fit in 32 bits.
TEST_F(UpdateViewTest, LengthTexts) {
    struct Case {
        std::int64_t length;
        const char* text;
    } cases[] = {{0, "0 Bytes"},       {1023, "1023 Bytes"},       {1024, "1.00 KB"},       {1536, "1.50 KB"},
                 {1048576, "1.00 MB"}, {1073741823, "1024.00 MB"}, {1073741824, "1.00 GB"}, {5368709120, "5.00 GB"}};
    for (auto& c : cases) EXPECT_EQ(UpdateView::GetLengthString(c.length), c.text) << c.length;
}

// Each expected factor is the larger of w/1080 and h/1920 divided by the smaller. For 1536x2048
// that is 1.4222 / 1.0667 = 1.3333; any 9:16 screen, such as 720x1280, gives 1.
TEST_F(UpdateViewTest, BackgroundCoversEveryScreen) {
    struct Case {
        int w, h;
        float factor;
    } cases[] = {
        {1080, 2340, 1.21875f}, {1536, 2048, 1.3333334f}, {1080, 1920, 1}, {720, 1280, 1}, {1920, 1080, 3.1604939f}};
    for (auto& c : cases) EXPECT_FLOAT_EQ(UpdateView::BackgroundFactor(c.w, c.h), c.factor) << c.w << "x" << c.h;
    // The resolution is set before the first Node() call because that call builds the view. The
    // picture then measures 1316.25 x 2340, its height matching the screen's.
    engine::Screen::SetResolution(1080, 2340);
    auto size = engine::ui::RectTransform::Of(Node("RawImage"))->sizeDelta();
    EXPECT_FLOAT_EQ(size.x, 1080 * 1.21875f);
    EXPECT_FLOAT_EQ(size.y, 1920 * 1.21875f);
}

// Serves the second loading screen from the packaged bundle, as the asset bundle manager would.
class PackagedResourceMgr : public halvor::IResourceMgr {
public:
    bool Init() override { return true; }
    using IResourceMgr::LoadAssetBundle;
    std::shared_ptr<engine::AssetBundle> LoadAssetBundle(const std::string&) override { return nullptr; }
    // Records the call without releasing anything, so the test can check both the path and the
    // count handed back.
    void UnloadAsset(const std::string& path, std::int32_t n) override { released.push_back({path, n}); }
    void UnloadAssetBundle(const std::string&, std::int32_t) override {}
    void UnloadSceneBundle(const std::string&, std::int32_t) override {}
    void Reset() override {}
    void Clear() override {}
    std::string GetBundleFile(const std::string& b) override { return "asset/" + b; }
    std::string GetBundleFileName(const std::string& b) override { return b; }
    std::shared_ptr<engine::AssetBundleManifest> AssetBundleManifest() override { return nullptr; }
    // The requested path is recorded but does not choose the asset: every request gets
    // GameInitView. The bundle is kept in a member so that it outlives the call.
    engine::AssetPtr LoadAssetImmediately(const std::string& path) override {
        loaded.push_back(path);
        bundle = halvor::ResourceFileMgr::LoadAssetBundle("asset/base_prefabs_gameinitview.content");
        return bundle ? bundle->LoadAsset("GameInitView") : nullptr;
    }
    std::vector<std::string> loaded;
    std::vector<std::pair<std::string, int>> released;
    std::shared_ptr<engine::AssetBundle> bundle;
};

TEST_F(UpdateViewTest, ResourcesReadyBringTheSecondScreenUntilTheGameIsUp) {
    auto owned = std::make_unique<PackagedResourceMgr>();
    // Ownership moves to SetCurrent on the next line, so this raw pointer is the test's way to
    // read the records afterwards.
    PackagedResourceMgr* mgr = owned.get();
    halvor::IResourceMgr::SetCurrent(std::move(owned));
    engine::SceneObject* start = View().viewObject();
    // The view forgets its start screen at once, but the object itself lives until the frame ends;
    // a weak handle can tell the two moments apart without touching a destroyed object.
    auto startWeak = start->Weak();
    Raise(Events::ResourceMgrInited);
    EXPECT_EQ(View().viewObject(), nullptr);
    EXPECT_EQ(mgr->loaded, (std::vector<std::string>{"Base/Prefabs/GameInitView"}));
    engine::SceneObject* second = View().gameInitView();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetComponent<halvor::RefCounter>()->GetFilePath(), "Base/Prefabs/GameInitView");
    player_->Step();
    EXPECT_TRUE(startWeak.expired()) << "the start screen is gone at the end of the frame";
    Raise(Events::UpdateStart); // no longer handled
    // A repeated event must not load the second screen again, so the count of requests stays at
    // one.
    Raise(Events::ResourceMgrInited);
    EXPECT_EQ(mgr->loaded.size(), 1u);

    Raise(Events::GameInited);
    // The second screen outlives GameInited by about a second: after 50 frames (0.83 s) it is
    // still there, after 62 (1.03 s) it is gone and its asset has been released once.
    player_->StepFrames(50, 1.0 / 60.0);
    EXPECT_NE(View().gameInitView(), nullptr);
    player_->StepFrames(12, 1.0 / 60.0);
    EXPECT_EQ(View().gameInitView(), nullptr);
    EXPECT_EQ(mgr->released, (std::vector<std::pair<std::string, int>>{{"Base/Prefabs/GameInitView", 1}}));
    // Clears the global slot so that later tests do not find this manager as the current one.
    halvor::IResourceMgr::SetCurrent(nullptr);
}

TEST_F(UpdateViewTest, SpeedLineRunsFromTheFirstDownloadTextUntilMoving) {
    View();
    auto* speed = Node("SpeedText")->GetComponent<engine::ui::Text>();
    player_->Step();
    // 70 frames are 1.17 s, longer than the one-second interval, so an empty line shows that
    // nothing is ticking before the first status text.
    player_->StepFrames(70, 1.0 / 60.0);
    EXPECT_EQ(speed->text(), "");
    RaiseMsg(Events::ShowUpdateText, "下载中");
    // Brackets the first tick: 59 frames (0.98 s) leave the line empty, 62 frames (1.03 s) fill
    // it.
    player_->StepFrames(59, 1.0 / 60.0);
    EXPECT_EQ(speed->text(), "");
    player_->StepFrames(3, 1.0 / 60.0);
    EXPECT_EQ(speed->text(), "0 Bytes/s");
    // Blanked by hand so that a further tick would be visible; the 90 frames below (1.5 s) leave
    // time for one if moving had not stopped them.
    speed->SetText("");
    RaiseProgress(Events::ShowMoveProgress, 1, 2);
    player_->StepFrames(90, 1.0 / 60.0);
    EXPECT_EQ(speed->text(), "");
}

TEST_F(UpdateViewTest, NoManifestNoScreen) {
    std::filesystem::remove(root_ / "package" / "asset" / "asset");
    // SetUp already ran Init with the manifest present, so it has to run again after the file is
    // removed.
    halvor::ResourceFileMgr::Init();
    View();
    // The view itself still exists without a screen object. Node() would dereference that null, so
    // the test asks the view directly.
    EXPECT_EQ(View().viewObject(), nullptr);
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "Null manifest Bundle:asset/asset"));
    Raise(Events::UpdateStart); // nobody listens; nothing breaks
}

} // namespace
