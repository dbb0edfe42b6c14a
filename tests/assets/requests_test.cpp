// The asset-level requests of the asset bundle manager on built content: loads over several frames
// and at once with the references they hold, the sprite cache, text assets, scene bundles, the
// reference counter, the sprite helper and the resource manager that loads nothing.
#include "assets/AltasUtils.h"
#include "assets/LocalResMgr.h"
#include "assets/RefCounter.h"
#include "engine/resources/Sprite.h"
#include "engine/resources/TextAsset.h"
#include "framework/resourceload_fixture.h"

namespace loadtest {
namespace {

// Loads real built content through the manager and compares two separate counts: the references on
// a bundle, read with Refs, and the holds in the sprite cache, read with Holds. Requests spread
// over frames finish only while the player is stepped, so tests wait with StepUntil on something
// the callback changes. Requests that find their bundle or sprite cached call back before they
// return. The names here are manifest file names, whereas most requests take asset paths or loose
// bundle names.
constexpr const char* Solo = "base_textures_solo.content";
constexpr const char* Note = "base_texts_note.content";
constexpr const char* Atlas = "online_atlas_common.content";
constexpr const char* Scene = "online_scenes_s1.content";
constexpr const char* Prefab = "base_prefabs_p.content";

class RequestsTest : public LoadingFixture {
protected:
    void SetUp() override {
        LoadingFixture::SetUp();
        // Without this rule Icon.png would get a bundle named after itself, and requests for Icon
        // in Atlas_Common would find no such bundle.
        Write("bundles.txt", "Online/Atlas/Common/** = online_atlas_common\n");
        WritePng("Base/Textures/Solo.png", 8, 4);
        Write("Base/Texts/Note.txt", "hello");
        WritePng("Online/Atlas/Common/Icon.png");
        Write("Online/Scenes/S1.scene", R"({"roots":[{"name":"R"}]})");
        Write("Base/Prefabs/P.prefab", R"({"name":"P"})");
        // Comes after all the sources are written, because the manager can only serve what was
        // there when the content was built.
        Start();
    }
    std::shared_ptr<engine::Sprite> SpriteOf(const std::string& path) {
        std::shared_ptr<engine::Sprite> got;
        // A separate flag is needed because the callback may deliver a null sprite, which would
        // look the same as no callback yet.
        bool called = false;
        EXPECT_TRUE(
            mgr_->LoadSpriteAsset(path, halvor::IResourceMgr::SpriteCallback([&](std::shared_ptr<engine::Sprite> s) {
                                      got = std::move(s);
                                      called = true;
                                  })));
        EXPECT_TRUE(StepUntil([&] { return called; }));
        return got;
    }
    // Returns -1 when the sprite cache has no record for the bundle, which is different from a
    // record with some count. The name must be the full file name with .content.
    int Holds(const std::string& bundle) const {
        auto* record = mgr_->GetTextureAsset(bundle);
        return record ? record->RefCount : -1;
    }
};

TEST_F(RequestsTest, RefusedRequestsTakeNothing) {
    EXPECT_FALSE(mgr_->LoadAsset("", {}));
    // The path is well formed but the content has no such bundle, so the request is refused at
    // once with false instead of failing later in a callback.
    EXPECT_FALSE(mgr_->LoadAsset("Base/Nothing/Here", {}));
    EXPECT_FALSE(mgr_->LoadAssetInBundle("", "Atlas_Common", {}));
    EXPECT_FALSE(mgr_->LoadAssetInBundle("Icon", "", {}));
    EXPECT_FALSE(mgr_->LoadSpriteInAtlas("Icon", "Atlas_Nope", {}));
    EXPECT_FALSE(mgr_->LoadSceneBundle("", {}));
    EXPECT_EQ(mgr_->LoadAssetImmediately(""), nullptr);
    EXPECT_EQ(mgr_->LoadAssetImmediately("Base/Textures/Missing"), nullptr);
    EXPECT_EQ(mgr_->LoadAssetInBundleImmediately("Icon", ""), nullptr);
    // No bundle was even opened, so a caller that gets false or null here has nothing to release.
    EXPECT_EQ(AssetBundleCache::Count(), 0u);
}

TEST_F(RequestsTest, LoadAssetInBundleUsesTheEditionBundle) {
    engine::AssetPtr got;
    ASSERT_TRUE(mgr_->LoadAssetInBundle(
        "Icon", "Atlas_Common", halvor::IResourceMgr::ObjectCallback([&](engine::AssetPtr a) { got = std::move(a); })));
    ASSERT_TRUE(StepUntil([&] { return got != nullptr; }));
    EXPECT_EQ(got->name(), "Icon");
    // The request named Atlas_Common, but the reference is on the online bundle, as that is the
    // edition in use.
    EXPECT_EQ(Refs(Atlas), 1);
    std::shared_ptr<engine::Sprite> sprite;
    ASSERT_TRUE(mgr_->LoadSpriteInAtlas(
        "Icon", "Atlas_Common",
        halvor::IResourceMgr::SpriteCallback([&](std::shared_ptr<engine::Sprite> s) { sprite = std::move(s); })));
    ASSERT_TRUE(StepUntil([&] { return sprite != nullptr; }));
    // The bundle was already open, yet the second request takes a reference of its own. Two loads
    // therefore need two releases.
    EXPECT_EQ(Refs(Atlas), 2);
}

TEST_F(RequestsTest, AtOnceLoadsHoldOneReferenceWhenTheAssetExists) {
    auto icon = mgr_->LoadSpriteInAtlasImmediately("Icon", "Atlas_Common");
    ASSERT_TRUE(icon);
    EXPECT_EQ(Refs(Atlas), 1);
    EXPECT_EQ(mgr_->LoadAssetInBundleImmediately("Nope", "Atlas_Common"), nullptr);
    // A load at once that finds no asset in the bundle leaves the count as it was, so the caller
    // must not release after a null result here.
    EXPECT_EQ(Refs(Atlas), 1);
    auto note = mgr_->LoadTextAssetImmediately("Base/Texts/Note");
    ASSERT_TRUE(note);
    EXPECT_EQ(note->text(), "hello");
    // Not a text asset: nothing comes back, but the load's reference is held.
    EXPECT_EQ(mgr_->LoadTextAssetImmediately("Base/Prefabs/P"), nullptr);
    EXPECT_EQ(Refs(Prefab), 1);
}

TEST_F(RequestsTest, LoadTextAssetHandsOverTextOrNothing) {
    std::vector<std::shared_ptr<engine::TextAsset>> got;
    ASSERT_TRUE(mgr_->LoadTextAsset(
        "Base/Texts/Note",
        halvor::IResourceMgr::TextCallback([&](std::shared_ptr<engine::TextAsset> t) { got.push_back(t); })));
    ASSERT_TRUE(mgr_->LoadTextAsset(
        "Base/Prefabs/P",
        halvor::IResourceMgr::TextCallback([&](std::shared_ptr<engine::TextAsset> t) { got.push_back(t); })));
    ASSERT_TRUE(StepUntil([&] { return got.size() == 2; }));
    int texts = 0;
    // The two requests may finish in either order, so this counts the texts instead of looking at
    // positions. The prefab request also calls back, with null, which the check on t guards
    // against.
    for (auto& t : got) texts += t && t->text() == "hello";
    EXPECT_EQ(texts, 1);
}

TEST_F(RequestsTest, SpriteCacheCountsHoldsAndGivesTheBundleBackWithTheLast) {
    auto first = SpriteOf("Base/Textures/Solo");
    ASSERT_TRUE(first);
    // The sprite made from a plain texture covers the full 8 by 4 picture, with its pivot in the
    // middle.
    EXPECT_EQ(first->rect(), (engine::Rect{0, 0, 8, 4}));
    EXPECT_EQ(first->pivot(), (engine::Vector2{0.5f, 0.5f}));
    std::shared_ptr<engine::Sprite> second;
    EXPECT_TRUE(mgr_->LoadSpriteAsset(
        "Base/Textures/Solo",
        halvor::IResourceMgr::SpriteCallback([&](std::shared_ptr<engine::Sprite> s) { second = std::move(s); })));
    EXPECT_EQ(second, first); // from the cache, inside the call
    EXPECT_EQ(LogCount(std::string("Load SoloSpriteFromCache:") + Solo + ",RefCnt:2"), 1);
    EXPECT_EQ(Holds(Solo), 2);
    // A cached sprite adds a hold but no bundle reference: two holds share the one reference taken
    // by the first load.
    EXPECT_EQ(Refs(Solo), 1);
    // Taken before the releases, so that the last line can show the dropped record going back to
    // the pool for reuse.
    const int pooled = mgr_->TextureAssetPoolCount();
    mgr_->UnloadSpriteAsset("Base/Textures/Solo", 1);
    EXPECT_EQ(Holds(Solo), 1);
    EXPECT_EQ(Refs(Solo), 1);
    // The hold goes from 1 to 0, which drops the record and gives back one bundle reference. That
    // was the only one, so the bundle is unloaded too.
    mgr_->UnloadSpriteAsset("Base/Textures/Solo", 1);
    EXPECT_EQ(Holds(Solo), -1);
    EXPECT_EQ(Refs(Solo), NotCached);
    EXPECT_EQ(mgr_->TextureAssetPoolCount(), pooled + 1);
}

TEST_F(RequestsTest, TwoSpriteLoadsInFlightTakeTwoReferences) {
    int calls = 0;
    mgr_->LoadSpriteAsset("Base/Textures/Solo",
                          halvor::IResourceMgr::SpriteCallback([&](std::shared_ptr<engine::Sprite>) { ++calls; }));
    // Asked for before the first load has finished, so there is no cached sprite to share yet.
    // Both loads run and each takes a bundle reference, giving 2 holds and 2 references, where one
    // after the other would give 2 and 1.
    mgr_->LoadSpriteAsset("Base/Textures/Solo",
                          halvor::IResourceMgr::SpriteCallback([&](std::shared_ptr<engine::Sprite>) { ++calls; }));
    ASSERT_TRUE(StepUntil([&] { return calls == 2; }));
    EXPECT_EQ(Holds(Solo), 2);
    EXPECT_EQ(Refs(Solo), 2);
    mgr_->UnloadSpriteAsset("Base/Textures/Solo", 1);
    mgr_->UnloadSpriteAsset("Base/Textures/Solo", 1);
    EXPECT_EQ(Holds(Solo), -1);
    EXPECT_EQ(Refs(Solo), 1); // the last release gives back its own count only
}

TEST_F(RequestsTest, ReleasingMoreHoldsThanHeldGivesBackThatMany) {
    ASSERT_TRUE(mgr_->LoadSpriteAssetImmediately("Base/Textures/Solo"));
    // Plain asset loads bypass the sprite cache: the bundle goes to 2 references while the sprite
    // record stays at 1 hold.
    mgr_->LoadAssetImmediately("Base/Textures/Solo"); // a second holder of the bundle
    EXPECT_EQ(Refs(Solo), 2);
    // Releasing 2 takes the single hold to -1, which drops the record, and gives the bundle back
    // the 2 that were asked for: 2 - 2 = 0, so it is unloaded although the sprite record held only
    // one.
    mgr_->UnloadSpriteAsset("Base/Textures/Solo", 2);
    EXPECT_EQ(Holds(Solo), -1);
    EXPECT_EQ(Refs(Solo), NotCached);
}

TEST_F(RequestsTest, AtOnceSpritesAndWhatIsNotCached) {
    auto sprite = mgr_->LoadSpriteAssetImmediately("Base/Textures/Solo");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(mgr_->LoadSpriteAssetImmediately("Base/Textures/Solo"), sprite);
    EXPECT_EQ(Holds(Solo), 2);
    // Not a texture: no sprite, but the load held a reference, so the hold is cached.
    EXPECT_EQ(mgr_->LoadSpriteAssetImmediately("Base/Texts/Note"), nullptr);
    EXPECT_EQ(Holds(Note), 1);
    // Nothing loaded, nothing held: nothing cached, so no later release gives back what nobody took.
    EXPECT_EQ(mgr_->LoadSpriteAssetImmediately("Base/Textures/Gone"), nullptr);
    EXPECT_EQ(Holds("base_textures_gone.content"), -1);
    mgr_->UnloadSpriteAsset("Base/Textures/Gone", 1);
    // The release finds no record, so it only logs that the cache map has no such resource.
    EXPECT_EQ(LogCount("CacheMap未找到对应资源base_textures_gone.content"), 1);
}

TEST_F(RequestsTest, LoadAssetBundleHoldsOneReference) {
    bool called = false;
    // The name is given without .content here and in full below. Both reach the same bundle, as
    // the count of 2 at the end shows.
    EXPECT_TRUE(mgr_->LoadAssetBundle("base_texts_note", halvor::IResourceMgr::DoneCallback([&] { called = true; })));
    ASSERT_TRUE(StepUntil([&] { return called; }));
    EXPECT_EQ(Refs(Note), 1);
    bool again = false;
    mgr_->LoadAssetBundle(Note, halvor::IResourceMgr::DoneCallback([&] { again = true; }));
    EXPECT_TRUE(again); // cached: inside the call
    EXPECT_EQ(Refs(Note), 2);
}

TEST_F(RequestsTest, SceneRequestsForOneBundleShareOneLoad) {
    int a = 0, b = 0;
    EXPECT_TRUE(mgr_->LoadSceneBundle("Scenes/S1", halvor::IResourceMgr::DoneCallback([&] { ++a; })));
    EXPECT_TRUE(mgr_->LoadSceneBundle("Scenes/S1", halvor::IResourceMgr::DoneCallback([&] { ++b; })));
    ASSERT_NE(mgr_->GetSceneRequest(Scene), nullptr);
    // The second call joins the waiting request instead of starting another, and the request
    // counts how many callers it serves.
    EXPECT_EQ(mgr_->GetSceneRequest(Scene)->_refCnt, 2);
    // The key joins the bundle file name and the path as the caller gave it, with an underscore:
    // online_scenes_s1.content_Scenes/S1. AssetName is only the last part of the path.
    EXPECT_EQ(mgr_->GetSceneRequest(Scene)->FilePath, std::string(Scene) + "_Scenes/S1");
    EXPECT_EQ(mgr_->GetSceneRequest(Scene)->AssetName, "S1");
    ASSERT_TRUE(StepUntil([&] { return a + b == 2; }));
    // Two more frames give a callback that wrongly ran twice the chance to show up before the
    // counts are checked.
    Step(2);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    // The shared load still takes one reference per caller, so each caller can release its own.
    EXPECT_EQ(Refs(Scene), 2);
    EXPECT_EQ(mgr_->GetSceneRequest(Scene), nullptr);
    int c = 0;
    EXPECT_TRUE(mgr_->LoadSceneBundle("Scenes/S1", halvor::IResourceMgr::DoneCallback([&] { ++c; })));
    EXPECT_EQ(c, 1); // cached: inside the call
    EXPECT_EQ(Refs(Scene), 3);
    // Gives back all three at once, two from the shared load and one from the cached request,
    // which unloads the bundle.
    mgr_->UnloadSceneBundle("Scenes/S1", 3);
    EXPECT_EQ(Refs(Scene), NotCached);
}

TEST_F(RequestsTest, ASceneBundleWithoutASceneDropsItsRequestAndItsReferences) {
    bool called = false;
    // The bundle exists, so the request is accepted. It holds only a text, and that comes out once
    // the bundle is open.
    EXPECT_TRUE(mgr_->LoadSceneBundle("Base/Texts/Note", halvor::IResourceMgr::DoneCallback([&] { called = true; })));
    // The callback never runs for a failed scene, so the error line in the log is the only thing
    // to wait for.
    ASSERT_TRUE(StepUntil([&] { return LogCount("场景加载错误:Base/Texts/Note") == 1; }));
    EXPECT_FALSE(called);
    EXPECT_EQ(mgr_->GetSceneRequest(Note), nullptr);
    EXPECT_EQ(Refs(Note), NotCached);
    // A later request starts afresh instead of waiting on the failed one.
    EXPECT_TRUE(mgr_->LoadSceneBundle("Base/Texts/Note", halvor::IResourceMgr::DoneCallback([&] { called = true; })));
    // Log lines add up over the whole test, so the second failure brings the count to 2.
    ASSERT_TRUE(StepUntil([&] { return LogCount("场景加载错误:Base/Texts/Note") == 2; }));
    EXPECT_EQ(Refs(Note), NotCached);
}

TEST_F(RequestsTest, ASceneRequestWhoseBundleFailedToOpenIsStartedAfresh) {
    // The file goes after the manager has started, so the manifest still lists the bundle and the
    // request is accepted. The failure comes only when the file is opened.
    fs::remove(root_ / "out" / "asset" / Scene);
    bool called = false;
    EXPECT_TRUE(mgr_->LoadSceneBundle("Scenes/S1", halvor::IResourceMgr::DoneCallback([&] { called = true; })));
    // There is no callback to wait for, so this waits until the bundle is no longer marked as
    // loading.
    ASSERT_TRUE(StepUntil([&] { return !mgr_->IsLoading(Scene); }));
    EXPECT_FALSE(called);
    EXPECT_TRUE(mgr_->LoadSceneBundle("Scenes/S1", halvor::IResourceMgr::DoneCallback([&] { called = true; })));
    ASSERT_NE(mgr_->GetSceneRequest(Scene), nullptr);
    EXPECT_EQ(mgr_->GetSceneRequest(Scene)->_refCnt, 1); // a new request, not a second holder of the dead one
    EXPECT_TRUE(mgr_->IsLoading(Scene));
}

TEST_F(RequestsTest, ARefCounterGivesItsReferenceBackWhenItsObjectGoes) {
    ASSERT_TRUE(mgr_->LoadAssetImmediately("Base/Prefabs/P"));
    // Each load takes a reference, so the bundle starts at 2 and the counter's single release
    // leaves it open at 1.
    ASSERT_TRUE(mgr_->LoadAssetImmediately("Base/Prefabs/P"));
    auto* holder = engine::SceneObject::Create("Holder");
    holder->AddComponent<halvor::RefCounter>()->SetFilePath("Base/Prefabs/P");
    engine::SceneObject::Destroy(holder);
    Step();
    EXPECT_EQ(Refs(Prefab), 1);
    auto* late = engine::SceneObject::Create("Late");
    late->AddComponent<halvor::RefCounter>()->SetFilePath("Base/Prefabs/P");
    // From here on the counter has no manager to release through. Destroying its object must cause
    // no error, and the count stays at 1.
    halvor::AppMgr::ResetForTests(); // the resource manager is gone
    engine::SceneObject::Destroy(late);
    Step();
    EXPECT_EQ(Refs(Prefab), 1);
}

TEST(AltasUtilsTest, SpriteOverTheWholeTexture) {
    // A null texture gives a null sprite instead of an error, so a caller can pass on a failed
    // load unchecked.
    EXPECT_EQ(halvor::AltasUtils::CreateSpriteFromTexture(nullptr), nullptr);
    auto texture = std::make_shared<engine::Texture>("T", 6, 3);
    auto sprite = halvor::AltasUtils::CreateSpriteFromTexture(texture);
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->texture(), texture);
    EXPECT_EQ(sprite->rect(), (engine::Rect{0, 0, 6, 3}));
    EXPECT_EQ(sprite->pivot(), (engine::Vector2{0.5f, 0.5f}));
}

TEST(LocalResMgrTest, LoadsNothing) {
    engine::Player player(engine::ClockKind::Manual);
    halvor::LocalResMgr mgr;
    int done = 0;
    bool called = false;
    EXPECT_TRUE(mgr.Init());
    // Returns true although the callback never runs, so a caller that waits for an asset from this
    // manager waits for good. The bundle and scene requests below do run theirs.
    EXPECT_TRUE(
        mgr.LoadAsset("Base/X", halvor::IResourceMgr::ObjectCallback([&](engine::AssetPtr) { called = true; })));
    EXPECT_TRUE(mgr.LoadSpriteAsset(
        "Base/X", halvor::IResourceMgr::SpriteCallback([&](std::shared_ptr<engine::Sprite>) { called = true; })));
    EXPECT_TRUE(mgr.LoadAssetBundle("b", halvor::IResourceMgr::DoneCallback([&] { ++done; })));
    EXPECT_TRUE(mgr.LoadSceneBundle("s", halvor::IResourceMgr::DoneCallback([&] { ++done; })));
    EXPECT_TRUE(mgr.LoadSceneBundle("s", {}));
    // No frame has been stepped yet, so both callbacks ran inside their calls. The third request
    // has an empty callback, which is accepted and adds nothing.
    EXPECT_EQ(done, 2);
    EXPECT_FALSE(called);
    EXPECT_EQ(mgr.LoadAssetImmediately("Base/X"), nullptr);
    EXPECT_EQ(mgr.LoadAssetBundle("b"), nullptr);
    // These two throw instead of returning null, unlike the load calls above, so code that needs
    // bundle files or a manifest cannot run on this manager.
    EXPECT_THROW(mgr.GetBundleFile("b"), halvor::NotImplementedError);
    EXPECT_THROW(mgr.AssetBundleManifest(), halvor::NotImplementedError);
    auto* object = engine::SceneObject::Create("E");
    mgr.HideEntity(object, {});
    player.Step();
    // After one frame the object can no longer be found by name: hiding an entity here removes it
    // from the scene and does not keep it for reuse.
    EXPECT_EQ(engine::SceneObject::Find("E"), nullptr);
    // A null object is accepted and nothing is thrown.
    mgr.HideEntity(nullptr, {});
}

} // namespace
} // namespace loadtest
