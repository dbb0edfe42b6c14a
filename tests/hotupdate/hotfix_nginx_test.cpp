// One whole update with nginx as the operator's web side: the address page answered by nginx's
// `return`, the published tree served from a folder.
#include "common/NginxServer.h"
#include "engine/io/HttpRequest.h"
#include "engine/scene/SceneObject.h"
#include "framework/DownloadComponent.h"
#include "framework/GameEntry.h"
#include "framework/WebRequestComponent.h"
#include "hotfix_fixture.h"
#include "hotupdate/HotfixDownloadBinding.h"
#include "hotupdate/HotfixHelper.h"

namespace {

using namespace halvor::OrinFramework;

TEST_F(HotfixTest, AWholeUpdateFromNginx) {
    const Files old = {
        {"asset/keep.content", "keep"}, {"asset/ui_main.content", "old"}, {"asset/gone.content", "gone"}};
    // Against the old tree, one file is unchanged, ui_main is replaced, two are added and
    // gone.content is dropped, so one run covers each kind of change.
    const Files next = {{"asset/keep.content", "keep"},
                        {"asset/ui_main.content", std::string(70000, 'u')},
                        {"asset/asset", std::string(3000, 'm')},
                        {"lua/lua_main.content", std::string(9000, 'l')}};
    Install(old, 3);
    Publish(next, "4");
    halvortest::NginxServer content(serverDir_);
    // The content server has to exist first, because its URL is encoded into the fixed answer
    // written into this second server's configuration.
    halvortest::NginxServer address(root_, "    location = /mvfix.ashx { return 200 \"" +
                                               halvor::EncryptUtils::SDEn(content.Url("/")) + "\"; }\n");
    halvor::AppConst::SetHotFixUrl(address.Url("/mvfix.ashx"));

    auto* object = engine::SceneObject::Create("GameFramework");
    auto* download = object->AddComponent<DownloadComponent>();
    object->AddComponent<WebRequestComponent>();
    GameEntry::InitComponents();
    player_->Step(0.01);

    bool found = false;
    // The callback stores the result itself, so a failed lookup leaves found false and the wait
    // below fails the test.
    halvor::HotfixHelper::GetHotfixUrl(1027, 5, engine::Delegate<void(bool)>([&found](bool ok) { found = ok; }));
    ASSERT_TRUE(StepUntil([&] { return found; }));
    ASSERT_EQ(halvor::HotfixHelper::HotFixUrl, content.Url("/"));

    // The address ends in a slash, which is why file names are appended to it directly.
    const std::string base = halvor::HotfixHelper::HotFixUrl;
    fix_ = Hotfixer::Create(base + "version.txt", base + "files.txt", halvor::AppConst::UpdateVersionFilePath(),
                            halvor::AppConst::VersionFilePath(), halvor::DownloadsThrough(*download));
    notices_.Attach(*fix_);
    // 82000 is 70000 + 3000 + 9000, the sizes of the changed file and the two new ones;
    // keep.content adds nothing.
    ASSERT_EQ(Check(), "check 6 82000 3");
    fix_->StartUpdate(halvor::AppConst::DataPath() + "tmp/", halvor::AppConst::DataPath(), base);
    ASSERT_TRUE(StepUntil([&] { return notices_.Has("completed 1"); }));

    // EXPECT_TRUE on a comparison keeps a mismatch from printing 70000 bytes; the name is enough
    // to find the file.
    for (auto& [name, bytes] : next) EXPECT_TRUE(Read(Local(name)) == bytes) << name;
    EXPECT_FALSE(std::filesystem::exists(Local("asset/gone.content")));
    EXPECT_EQ(Read(halvor::AppConst::UpdateVersionFilePath()), "4");
    EXPECT_EQ(Read(halvor::AppConst::VersionFilePath()), IndexOf(next));
    // asset/asset has no extension, so its digest is simply appended to the name that nginx is
    // asked for.
    EXPECT_NE(content.AccessLog().find("/asset/asset." + Md5(next[2].second) + " - 200"), std::string::npos)
        << content.AccessLog();

    // The object goes first, then InitComponents runs again without it, and the HTTP layer is shut
    // down last.
    engine::SceneObject::DestroyImmediate(object);
    GameEntry::InitComponents();
    engine::HttpRequest::Shutdown();
}

} // namespace
