// The entity component on built content: pooled shows at once and loaded shows over frames, hides that
// cancel a load at either stage, active states asked for while loading, parents hiding their children,
// the edition path rules with the references the instances give back, groups.
#include <algorithm>
#include <functional>

#include "app/AppConst.h"
#include "assets/RefCounter.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Prefab.h"
#include "framework/GameEntry.h"
#include "framework/ReferencePool.h"
#include "resourceload_fixture.h"

namespace loadtest {
namespace {

using halvor::OrinFramework::Entity;
using halvor::OrinFramework::EntityGroupForEditor;

// Bundle names are the content paths in lower case with underscores: Online/Views/X.prefab becomes
// online_views_x. The tests ask for "Views/X" and the edition decides between the first two;
// "Base/Views/B" names its folder itself.
constexpr const char* X = "online_views_x.content";
constexpr const char* MX = "morva_views_x.content";
constexpr const char* B = "base_views_b.content";

// An entity behaviour that records its hides: (id, whether user data came with it).
class RecordingEntity : public Entity {
public:
    static inline std::vector<std::pair<int, bool>> hides;
    static inline std::vector<int> updates;
    static inline std::function<void(int)> onUpdate;
    void OnHide(bool isShutdown, const std::any& userData) override {
        // Recorded before the base class runs, so the id is the one the entity was shown with.
        hides.emplace_back(Id(), userData.has_value());
        Entity::OnHide(isShutdown, userData);
    }
    void OnUpdate(float, float) override {
        updates.push_back(Id());
        // Lets a test act in the middle of the group's update pass, for example hide another
        // entity while the pass is going on.
        if (onUpdate) onUpdate(Id());
    }
};

class EntityTest : public LoadingFixture {
protected:
    void SetUp() override {
        LoadingFixture::SetUp();
        // The prefab text names its component by this string, so the type must be registered
        // before anything is instantiated from it.
        engine::TypeTable::Register<RecordingEntity>("RecordingEntity");
        // Static members outlive a single test, so each one starts by clearing what the last left
        // behind.
        RecordingEntity::hides.clear();
        RecordingEntity::updates.clear();
        RecordingEntity::onUpdate = nullptr;
        // The child object "Slot" gives the attach tests a place below the root of the instance to
        // find by path.
        const std::string prefab =
            R"({"name":"N","components":[{"type":"RecordingEntity"}],"children":[{"name":"Slot"}]})";
        Write("Online/Views/X.prefab", prefab);
        Write("Morva/Views/X.prefab", prefab);
        Write("Base/Views/B.prefab", prefab);
        Start({EntityGroupForEditor{"ui", 10, 0, 100, 100}, EntityGroupForEditor{"scene", 10, 0, 100, 100}});
        Step(); // the groups are made when the component first runs
    }
    // Filled by the handler through a reference, so it has to outlive the load. calls tells a
    // handler that ran twice from one that ran once.
    struct Shown {
        int calls = 0;
        engine::SceneObject* instance = nullptr;
        std::any userData;
    };
    EntityComponent::ShowEntityHandler Handler(Shown& shown) {
        return halvor::OrinFramework::EntityComponent::ShowEntityHandler(
            [&shown](engine::SceneObject* instance, const std::any& userData) {
                ++shown.calls;
                shown.instance = instance;
                shown.userData = userData;
            });
    }
    // Shows and waits until the handler ran.
    int ShowLoaded(const std::string& file, Shown& shown, const std::string& group = "ui") {
        // 0 is what ShowEntity returns for a refused show. For a pooled instance the handler has
        // already run when the wait begins, so the wait ends at once.
        const int id = entities_->ShowEntity(file, group, Handler(shown));
        EXPECT_NE(id, 0);
        EXPECT_TRUE(StepUntil([&] { return shown.calls > 0; }));
        return id;
    }
    // Each group has an object pool of its own, found under a name built from the group's: "ui"
    // gives "Entity Pool ui".
    halvor::OrinFramework::ObjectPoolBase* Pool(const std::string& group = "ui") {
        return pools_->GetObjectPool("Entity Pool " + group);
    }
    engine::SceneObject* GroupObject(const std::string& group = "ui") {
        return entities_->GetEntityGroup(group)->Handle();
    }
};

TEST_F(EntityTest, EditorGroupsGetTheirObjectsUnderTheRoot) {
    ASSERT_NE(entities_->GetEntityGroup("ui"), nullptr);
    EXPECT_EQ(GroupObject()->name(), "Entity GROUP - ui");
    EXPECT_EQ(GroupObject()->transform()->parent(), framework_->transform());
    EXPECT_EQ(entities_->GetEntityGroup("ui")->InstanceCapacity(), 10);
    EXPECT_NE(Pool("scene"), nullptr);
}

// Follows one instance through its whole round: loaded over several frames, hidden, recycled one
// step later, then shown again from the pool under a new id.
TEST_F(EntityTest, ALoadedShowComesLaterAndAPooledShowAtOnce) {
    Shown first;
    const int id = entities_->ShowEntity("Views/X", "ui", Handler(first), std::string("data"));
    // The handler must not run inside the call when the content still has to be loaded; until it
    // does, the id counts as loading.
    EXPECT_EQ(first.calls, 0);
    EXPECT_TRUE(entities_->IsLoading(id));
    ASSERT_TRUE(StepUntil([&] { return first.calls > 0; }));
    EXPECT_EQ(std::any_cast<std::string>(first.userData), "data");
    auto* entity = first.instance->GetComponent<Entity>();
    ASSERT_NE(entity, nullptr);
    EXPECT_EQ(entity->Id(), id);
    EXPECT_EQ(entity->EntityAssetName(), X);
    EXPECT_TRUE(entity->Visible());
    EXPECT_EQ(first.instance->transform()->parent(), GroupObject()->transform());
    EXPECT_EQ(entities_->GetEntityGroup("ui")->GetEntity(id), entity);
    EXPECT_EQ(Refs(X), 1);

    entities_->HideEntity(id);
    // Hiding acts in two steps: the object goes inactive at once, but it waits in the recycle
    // queue until the next step and is not in the pool before then.
    EXPECT_FALSE(first.instance->activeSelf());
    EXPECT_EQ(entities_->RecycleQueueCount(), 1);
    Step();
    EXPECT_EQ(entities_->RecycleQueueCount(), 0);

    Shown second;
    const int again = entities_->ShowEntity("Views/X", "ui", Handler(second));
    EXPECT_EQ(second.calls, 1); // before ShowEntity returned
    EXPECT_EQ(second.instance, first.instance);
    // The same component is used again with a fresh id, so an id kept from the first show no
    // longer means this entity.
    EXPECT_EQ(entity->Id(), again);
    EXPECT_TRUE(first.instance->activeSelf());
    EXPECT_EQ(Refs(X), 1); // a pooled show takes no reference
}

// The second show comes while the first is still loading and finds nothing in the pool, so it has
// to get an instance of its own and not share the first.
TEST_F(EntityTest, TwoShowsWithNothingPooledMakeTwoInstances) {
    Shown a, b;
    const int idA = entities_->ShowEntity("Views/X", "ui", Handler(a));
    const int idB = entities_->ShowEntity("Views/X", "ui", Handler(b));
    ASSERT_TRUE(StepUntil([&] { return a.calls && b.calls; }));
    EXPECT_NE(a.instance, b.instance);
    entities_->HideEntity(idA);
    entities_->HideEntity(idB);
    Step();
    EXPECT_EQ(Pool()->Count(), 2);
    EXPECT_EQ(Pool()->CanReleaseCount(), 2);
}

// The hide comes before any frame has run. The id stops loading at once, and when the bundle
// arrives the load is dropped before an instance is made, so the pool stays empty.
TEST_F(EntityTest, HidingBeforeTheBundleOpensDropsTheLoad) {
    Shown shown;
    const int id = entities_->ShowEntity("Views/X", "ui", Handler(shown));
    entities_->HideEntity(id);
    EXPECT_EQ(LogCount("ToCloseLoadingEntity : " + std::to_string(id) + " "), 1);
    EXPECT_FALSE(entities_->IsLoading(id));
    ASSERT_TRUE(StepUntil([&] { return LogCount("ToCloseLoadingEntity : X") == 1; }));
    Step(3);
    EXPECT_EQ(shown.calls, 0);
    EXPECT_EQ(Pool()->Count(), 0);
    // The note that this load was cancelled must go once the load has come back, or such notes
    // would pile up.
    EXPECT_EQ(entities_->CancelledLoadCount(), 0);
}

TEST_F(EntityTest, ABundleThatFailsToLoadGivesTheLoadRecordBack) {
    // Counts the LoadEntityInfo records that are taken and not yet given back; if no pool of that
    // type exists yet, the count is 0.
    auto recordsInUse = [] {
        for (const auto& info : halvor::OrinFramework::ReferencePool::GetAllReferencePoolInfos())
            if (info.TypeName().ends_with("LoadEntityInfo")) return info.UsingReferenceCount();
        return 0;
    };
    Shown shown;
    const int id = entities_->ShowEntity("Views/Missing", "ui", Handler(shown));
    EXPECT_EQ(recordsInUse(), 1);
    ASSERT_TRUE(StepUntil([&] { return LogContaining("OnLoadAssetFailure") > 0; }));
    Step(3);
    // The record taken for the load returns to its pool although no instance came of it, so
    // failing loads do not use up records.
    EXPECT_EQ(recordsInUse(), 0);
    EXPECT_EQ(shown.calls, 0);
    EXPECT_TRUE(entities_->IsLoading(id)); // as before: the entity waits until it is hidden
    entities_->HideEntity(id);
}

// The later of the two moments to cancel: the template is already being loaded, so the instance is
// still made. It goes idle into the pool and the handler is not called.
TEST_F(EntityTest, HidingWhileTheTemplateLoadsPoolsTheInstanceUnseen) {
    bool open = false;
    // Opens the bundle first, so that the show below needs only the next frame for its bundle
    // stages and the hide can be placed exactly between them and the template.
    loader_->PreloadAssetBundle(X, halvor::OrinFramework::LoadNameCallback([&](const std::string&) { open = true; }));
    ASSERT_TRUE(StepUntil([&] { return open; }));
    Shown shown;
    const int id = entities_->ShowEntity("Views/X", "ui", Handler(shown));
    // Both bundle stages finish in the next frame, in this order: the entity's handler asks for the
    // template, then this one hides the entity.
    loader_->PreloadAssetBundle(
        X, halvor::OrinFramework::LoadNameCallback([&](const std::string&) { entities_->HideEntity(id); }));
    Step();
    EXPECT_EQ(LogCount("ToCloseLoadingEntity : " + std::to_string(id) + " "), 1);
    ASSERT_TRUE(StepUntil([&] { return LogCount("ToCloseLoadingEntity : X") == 1; }));
    Step();
    EXPECT_EQ(shown.calls, 0);
    EXPECT_EQ(Pool()->Count(), 1);
    EXPECT_EQ(Pool()->CanReleaseCount(), 1); // back in the pool, idle
    EXPECT_FALSE(entities_->HasEntityInfo(id));
    Shown next;
    entities_->ShowEntity("Views/X", "ui", Handler(next));
    // The pooled instance from the cancelled load serves this show inside the call, so that work
    // was not lost.
    EXPECT_EQ(next.calls, 1);
}

// There is no object to switch while the load runs, so the request is kept. The handler still sees
// an active instance, and the state is applied only after it returns.
TEST_F(EntityTest, AnInactiveStateAskedWhileLoadingAppliesAfterTheHandler) {
    Shown shown;
    bool activeInHandler = false;
    const int id = entities_->ShowEntity(
        "Views/X", "ui",
        halvor::OrinFramework::EntityComponent::ShowEntityHandler([&](engine::SceneObject* instance, const std::any&) {
            ++shown.calls;
            shown.instance = instance;
            activeInHandler = instance->activeSelf();
        }));
    entities_->ActiveEntity(id, false);
    entities_->ActiveEntity(id, true); // the first request wins
    ASSERT_TRUE(StepUntil([&] { return shown.calls > 0; }));
    EXPECT_TRUE(activeInHandler);
    EXPECT_FALSE(shown.instance->activeSelf());
    auto* entity = shown.instance->GetComponent<Entity>();
    ASSERT_TRUE(entity);
    EXPECT_FALSE(entity->Visible());
    // Inactive is not the same as hidden by HideEntity: the entity keeps its id and its record, so
    // ActiveEntity can bring it back.
    EXPECT_TRUE(entities_->HasEntityInfo(id)); // hidden from view, not returned
    entities_->ActiveEntity(id, true);
    EXPECT_TRUE(shown.instance->activeSelf());
}

TEST_F(EntityTest, HidingAParentHidesItsChildrenFirstWithoutUserData) {
    Shown parent, child;
    const int parentId = ShowLoaded("Views/X", parent);
    const int childId = ShowLoaded("Base/Views/B", child);
    entities_->AttachEntity(child.instance, parent.instance, "Slot");
    EXPECT_EQ(child.instance->transform()->parent(), parent.instance->transform()->Find("Slot"));
    // Drops whatever was recorded earlier, so the list below holds only this one hide and its
    // order.
    RecordingEntity::hides.clear();
    entities_->HideEntity(parentId, std::string("why"));
    // The child comes first and without user data: "why" was given for the parent alone. Going the
    // other way round, the child would still hang under a parent that is already hidden.
    EXPECT_EQ(RecordingEntity::hides, (std::vector<std::pair<int, bool>>{{childId, false}, {parentId, true}}));
    // The child goes back under its group object; left under "Slot" it would go along with the
    // pooled parent.
    EXPECT_EQ(child.instance->transform()->parent(), GroupObject()->transform()); // detached on the way
    EXPECT_EQ(entities_->ShownCount(), 0);
    Step();
    EXPECT_EQ(Pool()->CanReleaseCount(), 2);
}

// Changes the group's list while the update pass is walking it. B is next in line when A hides it:
// it must get no update, and the pass must still reach C.
TEST_F(EntityTest, HidingTheNextEntityDuringTheUpdateSkipsIt) {
    Shown a, b, c;
    const int idA = ShowLoaded("Views/X", a);
    const int idB = ShowLoaded("Views/X", b);
    const int idC = ShowLoaded("Views/X", c);
    RecordingEntity::onUpdate = [&](int id) {
        if (id == idA) entities_->HideEntity(idB);
    };
    RecordingEntity::updates.clear();
    Step();
    // The function holds references to locals of this test, so it is taken out as soon as the step
    // is over.
    RecordingEntity::onUpdate = nullptr;
    EXPECT_EQ(RecordingEntity::updates, (std::vector<int>{idA, idC}));
    RecordingEntity::updates.clear();
    Step();
    EXPECT_EQ(RecordingEntity::updates, (std::vector<int>{idA, idC}));
    EXPECT_EQ(entities_->GetEntityGroup("ui")->EntityCount(), 2);
}

// Objects can be destroyed behind the component's back. Covered are a shown entity, a child that
// dies with its parent, and one that is already waiting to be recycled.
TEST_F(EntityTest, AnEntityWhoseObjectIsDestroyedLeavesTheBooks) {
    Shown shown, hidden, child;
    const int shownId = ShowLoaded("Views/X", shown);
    const int hiddenId = ShowLoaded("Views/X", hidden);
    ShowLoaded("Base/Views/B", child);
    entities_->AttachEntity(child.instance, shown.instance);
    engine::SceneObject::Destroy(shown.instance); // with its attached child
    entities_->HideEntity(hiddenId);
    engine::SceneObject::Destroy(hidden.instance); // while queued for recycling
    Step(2);
    EXPECT_FALSE(entities_->HasEntityInfo(shownId));
    EXPECT_EQ(entities_->ShownCount(), 0);
    EXPECT_EQ(entities_->RecycleQueueCount(), 0);
    EXPECT_EQ(entities_->GetEntityGroup("ui")->EntityCount(), 0);
    // After the clean-up the old id is treated like any unknown one: a log line and nothing else.
    entities_->HideEntity(shownId);
    EXPECT_EQ(LogCount("no entityId " + std::to_string(shownId) + " in entityInfos."), 1);
}

TEST_F(EntityTest, AttachingFailuresAreLogged) {
    Shown a;
    ShowLoaded("Views/X", a);
    entities_->AttachEntity(a.instance, a.instance, "Missing");
    EXPECT_EQ(LogCount("can't find object in parentEntity : " + a.instance->name() + " , path is : Missing"), 1);
    engine::SceneObject* plain = engine::SceneObject::Create("Plain");
    entities_->AttachEntity(plain, a.instance);
    EXPECT_EQ(LogCount("childEntity not contain a entity component : name is : Plain"), 1);
    entities_->AttachEntity(a.instance, plain);
    EXPECT_EQ(LogCount("parentEntity not contain a entity component : name is : Plain"), 1);
    entities_->HideEntity(plain);
    EXPECT_EQ(LogCount("entity == null : Plain 没有添加组件，不影响，开发提示用"), 1);
    // With the parent gone there is nothing to attach to, so the child is hidden, which empties
    // the list of shown entities.
    entities_->AttachEntity(a.instance, nullptr);
    EXPECT_EQ(LogCount("parentGameObject is already destroy when attachEntity : child is " + a.instance->name()), 1);
    EXPECT_EQ(entities_->ShownCount(), 0); // the child was hidden
}

// Detaching by object does not leave the child standing free in the scene: it is hidden and its
// record goes, while the parent stays shown.
TEST_F(EntityTest, DetachingAnObjectHidesIt) {
    Shown parent, child;
    ShowLoaded("Views/X", parent);
    const int childId = ShowLoaded("Base/Views/B", child);
    entities_->AttachEntity(child.instance, parent.instance);
    entities_->DetachEntity(child.instance);
    EXPECT_FALSE(entities_->HasEntityInfo(childId));
    EXPECT_EQ(entities_->ShownCount(), 1);
}

// Checks which bundle each path leads to, and that destroying the instance gives its reference on
// that same bundle back.
TEST_F(EntityTest, EditionPathsAndTheReferencesInstancesGiveBack) {
    struct Case {
        bool morva;
        std::string file, bundle;
    };
    for (const Case& c : {Case{false, "Base/Views/B", B}, Case{false, "Views/X", X}, Case{true, "Views/X", MX}}) {
        SCOPED_TRACE(c.file + (c.morva ? " (Morva)" : ""));
        halvor::AppMgr::SetIsMorva(c.morva);
        Shown shown;
        const int id = ShowLoaded(c.file, shown);
        auto* entity = shown.instance->GetComponent<Entity>();
        ASSERT_TRUE(entity);
        EXPECT_EQ(entity->EntityAssetName(), c.bundle);
        // The counter keeps the path as it was asked for, without the edition, while the entity
        // has the name of the resolved bundle.
        EXPECT_EQ(shown.instance->GetComponent<halvor::RefCounter>()->GetFilePath(), c.file);
        EXPECT_EQ(Refs(c.bundle), 1);
        entities_->HideEntity(id);
        Step();
        // Recycling alone keeps the instance, and with it the reference. Only when the pool
        // destroys it does the count drop and the bundle leave the cache.
        Pool()->ReleaseAllUnused(); // the pool destroys the instance
        Step();
        EXPECT_EQ(Refs(c.bundle), NotCached);
    }
}

TEST_F(EntityTest, AShowForAMissingGroupUsesUpAnId) {
    const int next = EntityComponent::NextEntityId();
    EXPECT_EQ(entities_->ShowEntity("Views/X", "nope"), 0);
    EXPECT_EQ(LogCount("entityGroup == null"), 1);
    EXPECT_EQ(EntityComponent::NextEntityId(), next + 1);
    EXPECT_EQ(entities_->ShowEntitySync("Views/X", "nope"), nullptr);
    EXPECT_EQ(entities_->ShowEntity("Views/", "ui"), 0); // no asset name
}

TEST_F(EntityTest, AddingAGroupTwiceIsRefused) {
    EXPECT_TRUE(entities_->AddEntityGroupForLua("fx", 5, 1, 60, -1));
    EXPECT_EQ(entities_->GetEntityGroup("fx")->Handle()->name(), "Entity GROUP - fx");
    EXPECT_EQ(Pool("fx")->AutoReleaseInterval(), ObjectPoolComponent::Never);
    // Counts the children of the root by name; each comparison adds 0 or 1. A refused second group
    // must not leave another object with the same name behind.
    const auto groupObjects = [&] {
        int n = 0;
        for (std::size_t i = 0; i < framework_->transform()->childCount(); ++i)
            n += framework_->transform()->GetChild(i)->sceneObject()->name() == "Entity GROUP - fx";
        return n;
    };
    EXPECT_FALSE(entities_->AddEntityGroupForLua("fx", 5, 1, 60, -1));
    EXPECT_EQ(groupObjects(), 1);
}

TEST_F(EntityTest, ShowEntitySyncInstantiatesAtOnce) {
    // Both the load and the instance are complete when the call returns, with no step in between,
    // and the given parent takes the place of the group object.
    engine::SceneObject* instance = entities_->ShowEntitySyncWithParent("Views/X", "ui", framework_->transform());
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->transform()->parent(), framework_->transform());
    EXPECT_EQ(Refs(X), 1);
    entities_->HideEntity(instance);
    Step();
    // The same pointer comes back, so the synchronous show looks in the pool before it loads
    // anything.
    EXPECT_EQ(entities_->ShowEntitySync("Views/X", "ui"), instance); // from the pool
}

// Covers three ways to hide many entities at once, which differ in the groups they touch and in
// whether the objects themselves are hidden.
TEST_F(EntityTest, HideAllFamily) {
    Shown ui, scene;
    ShowLoaded("Views/X", ui);
    ShowLoaded("Base/Views/B", scene, "scene");
    const int loading = entities_->ShowEntity("Views/X", "ui");
    entities_->HideAllEntity(false); // keeps the "scene" group
    EXPECT_EQ(entities_->ShownCount(), 1);
    // The sweep also cancels shows that are still loading, or their entities would appear after
    // everything had been hidden.
    EXPECT_FALSE(entities_->IsLoading(loading));
    entities_->HideAllEntityWithGroupName("scene");
    EXPECT_EQ(entities_->ShownCount(), 0);
    Shown again;
    ShowLoaded("Views/X", again);
    entities_->HideAllEntity(true); // forgets the records only
    EXPECT_EQ(entities_->ShownCount(), 0);
    // The object is still active: with true the component only drops its books and does not touch
    // the instances.
    EXPECT_TRUE(again.instance->activeSelf());
}

TEST_F(EntityTest, HideOfUnknownIds) {
    entities_->HideEntity(0);
    EXPECT_EQ(LogCount("entityId == 0 : HideEntity失败，对应Entity不存在"), 1);
    entities_->HideEntity(424242);
    EXPECT_EQ(LogCount("no entityId 424242 in entityInfos."), 1);
}

// The id is handed out and stays loading for good, since no bundle task is waiting or being worked
// on; the synchronous show gives null.
TEST_F(EntityTest, InDebugModeLoadsAreRegisteredButNeverRun) {
    halvor::AppConst::SetDebugMode(true);
    Shown shown;
    const int id = entities_->ShowEntity("Views/X", "ui", Handler(shown));
    Step(5);
    EXPECT_TRUE(entities_->IsLoading(id));
    EXPECT_EQ(shown.calls, 0);
    EXPECT_EQ(loader_->BundleTaskPool().WaitingTaskCount() + loader_->BundleTaskPool().WorkingAgentCount(), 0);
    EXPECT_EQ(entities_->ShowEntitySync("Views/X", "ui"), nullptr);
    // The flag is static, so it would carry over into the tests that follow.
    halvor::AppConst::SetDebugMode(false);
}

// User data of type Vector3 is also taken as the position of the entity. The three different
// values would show up swapped axes.
TEST_F(EntityTest, AVector3UserDataPlacesTheEntity) {
    Shown shown;
    entities_->ShowEntity("Views/X", "ui", Handler(shown), engine::Vector3{1, 2, 3});
    ASSERT_TRUE(StepUntil([&] { return shown.calls > 0; }));
    EXPECT_EQ(shown.instance->transform()->position(), (engine::Vector3{1, 2, 3}));
}

} // namespace
} // namespace loadtest
