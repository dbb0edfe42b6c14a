#include <string>
#include <thread>
#include <vector>

#include "FrameworkTest.h"
#include "engine/scene/SceneObject.h"
#include "framework/GameEntry.h"
#include "assets/ObjectPool.h"
#include "framework/ObjectPoolComponent.h"

using namespace halvor::OrinFramework;

namespace {

std::vector<std::string> g_events;

// The pool calls these hooks itself. The flag passed to Release separates an ordinary release from
// a shutdown, and the log keeps that difference as a prefix.
struct Thing : ObjectBase {
    bool canRelease = true;
    bool CustomCanReleaseFlag() const override { return canRelease; }
    void OnSpawn() override { g_events.push_back("spawn " + Name()); }
    void OnUnspawn() override { g_events.push_back("unspawn " + Name()); }
    void Release(bool isShutdown) override { g_events.push_back((isShutdown ? "shutdown " : "release ") + Name()); }
    void Clear() override {
        ObjectBase::Clear();
        // The record is reused by a later Acquire, so an object once marked unreleasable must not
        // pass that on.
        canRelease = true;
    }
    // The caller holds the record until a Register succeeds; after a failed one it still has to
    // release it to ReferencePool.
    static Thing* Create(const std::string& name, void* target, bool locked = false, int priority = 0) {
        auto* thing = ReferencePool::Acquire<Thing>();
        thing->Initialize(name, target, locked, priority);
        return thing;
    }
};

// Doesn't derive from ObjectBase, so creating a pool for it by run-time type must fail.
struct NotPooled {};

class ObjectPoolTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        g_events.clear();
        component = engine::SceneObject::Create("ObjectPool")->AddComponent<ObjectPoolComponent>();
    }
    // By default nothing expires, nothing is released by the clock and the capacity is far above
    // what the tests register, so objects go only when a test asks for it.
    IObjectPool<Thing>* Pool(bool allowMultiSpawn = false, int capacity = 100,
                             float expireTime = ObjectPoolComponent::Never,
                             float autoReleaseInterval = ObjectPoolComponent::Never) {
        return component->CreateObjectPool<Thing>("P", allowMultiSpawn, capacity, 0, expireTime, autoReleaseInterval);
    }
    // The pool finds objects by target pointer, so each index gives a distinct, non-null key. The
    // index must stay from 0 to 15.
    void* T(int i) { return &targets[i]; }
    std::vector<std::string> Released() const {
        std::vector<std::string> out;
        for (auto& e : g_events)
            if (e.rfind("release ", 0) == 0) out.push_back(e.substr(8));
        return out;
    }

    ObjectPoolComponent* component = nullptr;
    int targets[16] = {};
};

TEST_F(ObjectPoolTest, TheComponentIsReachedThroughGameEntry) { EXPECT_EQ(GameEntry::ObjectPool(), component); }

TEST_F(ObjectPoolTest, SpawnHandsOutIdleObjectsByNameAndUnspawnTakesThemBack) {
    auto* pool = Pool();
    Thing* a = Thing::Create("a", T(0));
    // Registering with true counts as a first spawn, so the hook runs here and the object is busy
    // without a call to Spawn.
    pool->Register(a, true);
    EXPECT_EQ(g_events, std::vector<std::string>{"spawn a"});
    EXPECT_FALSE(pool->CanSpawn("a"));
    EXPECT_EQ(pool->Spawn("a"), nullptr);
    EXPECT_EQ(pool->Spawn("b"), nullptr);
    pool->Unspawn(T(0));
    EXPECT_TRUE(pool->CanSpawn("a"));
    // Moves the clock to 3, so the last use time below can only come from the second spawn.
    player->Step(3.0);
    EXPECT_EQ(pool->Spawn("a"), a);
    EXPECT_DOUBLE_EQ(a->LastUseTime(), 3.0);
    EXPECT_EQ(g_events, (std::vector<std::string>{"spawn a", "unspawn a", "spawn a"}));
    EXPECT_EQ(pool->Count(), 1);
}

TEST_F(ObjectPoolTest, ABusyNameSpawnsAgainOnlyWithMultipleSpawning) {
    auto* single = Pool(false);
    single->Register(Thing::Create("a", T(0)), true);
    EXPECT_EQ(single->Spawn("a"), nullptr);

    auto* multi = component->CreateObjectPool<Thing>("M", true, 100, 0);
    Thing* b = Thing::Create("b", T(1));
    multi->Register(b, true);
    EXPECT_TRUE(multi->CanSpawn("b"));
    EXPECT_EQ(multi->Spawn("b"), b);
    ASSERT_EQ(multi->GetAllObjectInfos().size(), 1u);
    // One use from registering as spawned and one from Spawn make two.
    EXPECT_EQ(multi->GetAllObjectInfos()[0].SpawnCount(), 2);
}

TEST_F(ObjectPoolTest, UnspawningMoreOftenThanSpawningFails) {
    auto* pool = Pool();
    pool->Register(Thing::Create("a", T(0)), true);
    pool->Unspawn(T(0));
    // The count goes 1, 0, -1 over the registration and the two calls.
    EXPECT_FRAMEWORK_ERROR(pool->Unspawn(T(0)), "引用计数已经小于0了，还 unspawn 你妹啊");
    EXPECT_EQ(pool->GetAllObjectInfos()[0].SpawnCount(), -1); // already decreased
}

TEST_F(ObjectPoolTest, CapacityZeroReleasesAnUnspawnedObjectAtOnceUnlessLocked) {
    auto* pool = Pool(false, 0);
    // An idle object in a pool of capacity zero is one too many, so Register itself releases it
    // before returning. The locked one below stays, which leaves the pool above its capacity.
    pool->Register(Thing::Create("a", T(0)), false);
    EXPECT_EQ(pool->Count(), 0);
    EXPECT_EQ(Released(), std::vector<std::string>{"a"});
    pool->Register(Thing::Create("b", T(1), /*locked=*/true), false);
    EXPECT_EQ(pool->Count(), 1);
}

TEST_F(ObjectPoolTest, TheReleaseAmountIsCountedInNamesNotObjects) {
    auto* pool = Pool(false, 1);
    for (int i = 0; i < 3; ++i) {
        pool->Register(Thing::Create("a", T(i)), false);
        // Gives each object a different last use time, so that "the oldest" is well defined.
        player->Step(1.0);
    }
    EXPECT_EQ(pool->Count(), 3); // one name, capacity one: nothing to release
    // Four objects share two names, so 2 - 1 = 1 object goes and not 4 - 1 = 3. The object count
    // can therefore stay above the capacity.
    pool->Register(Thing::Create("b", T(3)), false);
    EXPECT_EQ(Released(), std::vector<std::string>{"a"}); // two names: one object, the oldest
    EXPECT_EQ(pool->Count(), 3);
}

TEST_F(ObjectPoolTest, AnObjectIdleLongerThanTheExpireTimeGoesAtTheNextRelease) {
    auto* pool = Pool(false, 100, 10.0f);
    pool->Register(Thing::Create("a", T(0)), false);
    player->Step(9.0);
    pool->Release();
    EXPECT_EQ(pool->Count(), 1);
    // The object was last used at 0. At 9 it has been idle for less than the 10 allowed, at 11 for
    // more; the capacity of 100 plays no part.
    player->Step(2.0);
    pool->Release();
    EXPECT_EQ(pool->Count(), 0);
}

TEST_F(ObjectPoolTest, TheLowestPriorityGoesFirstAndTheOlderOfEqualPriorities) {
    auto* pool = Pool();
    pool->Register(Thing::Create("p3", T(0), false, 3), false);
    player->Step(1.0);
    pool->Register(Thing::Create("old1", T(1), false, 1), false);
    player->Step(1.0);
    pool->Register(Thing::Create("new1", T(2), false, 1), false);
    // Asks for two objects although the pool is far below its capacity. Both of priority 1 go, the
    // one registered at 1 before the one from 2; "p3" is the oldest of all but has the higher
    // priority.
    pool->Release(2);
    EXPECT_EQ(Released(), (std::vector<std::string>{"old1", "new1"}));
    EXPECT_EQ(pool->Count(), 1);
}

TEST_F(ObjectPoolTest, AutoReleaseRunsOnlyOnceTheIntervalIsExceeded) {
    auto* pool = Pool(false, 100, 1.0f, 5.0f);
    pool->Register(Thing::Create("a", T(0)), false);
    player->Step(2.5);
    // The object passed its expire time of 1 long ago, but only a release run removes it. The
    // interval of 5 must be exceeded, which first happens at 7.5.
    player->Step(2.5); // exactly 5 s: not yet
    EXPECT_EQ(pool->Count(), 1);
    player->Step(2.5);
    EXPECT_EQ(pool->Count(), 0);
}

TEST_F(ObjectPoolTest, AutoReleaseCountsUnscaledTime) {
    auto* pool = Pool(false, 100, 1.0f, 5.0f);
    pool->Register(Thing::Create("a", T(0)), false);
    // Scaled time stands still from here, so both the release interval and the object's idle time
    // must follow the unscaled clock for it to go.
    engine::Time::SetTimeScale(0);
    player->Step(6.0);
    EXPECT_EQ(pool->Count(), 0);
}

TEST_F(ObjectPoolTest, LockedInUseAndUnreleasableObjectsStay) {
    auto* pool = Pool();
    pool->Register(Thing::Create("busy", T(0)), true);
    pool->Register(Thing::Create("locked", T(1), true), false);
    Thing* stubborn = Thing::Create("stubborn", T(2));
    stubborn->canRelease = false;
    pool->Register(stubborn, false);
    pool->Register(Thing::Create("free", T(3)), false);
    pool->Register(Thing::Create("unlocked", T(4), true), false);
    pool->SetLocked(T(4), false);
    // Five objects less the busy, the locked and the stubborn one leave "free" and "unlocked",
    // whose lock was taken off after registering.
    EXPECT_EQ(pool->CanReleaseCount(), 2);
    pool->ReleaseAllUnused();
    EXPECT_EQ(Released(), (std::vector<std::string>{"free", "unlocked"}));
    EXPECT_EQ(pool->Count(), 3);
}

TEST_F(ObjectPoolTest, AFilterChoosesWhatGoes) {
    auto* pool = Pool(false, 1);
    for (int i = 0; i < 3; ++i) // locked while registering, so capacity alone lets nothing go
        pool->Register(Thing::Create(std::string(1, static_cast<char>('a' + i)), T(i), true), false);
    // Unlocking triggers no release by itself, so all three are still there as candidates for the
    // filter.
    for (int i = 0; i < 3; ++i) pool->SetLocked(T(i), false);
    int seenCount = -1;
    double seenExpire = 0;
    // The filter returns a pointer to this list and the pool reads it afterwards, so it must
    // outlive the callback.
    std::vector<Thing*> chosen;
    pool->Release(ReleaseObjectFilterCallback<Thing>(
        [&](std::vector<Thing*>& candidates, int toReleaseCount, double expireTime) -> std::vector<Thing*>* {
            seenCount = toReleaseCount;
            seenExpire = expireTime;
            for (Thing* thing : candidates)
                if (thing->Name() != "a") chosen.push_back(thing);
            return &chosen;
        }));
    EXPECT_EQ(seenCount, 2); // three names, capacity one
    // With an expire time of Never, the filter gets the lowest time as its limit, which no last
    // use time falls below.
    EXPECT_EQ(seenExpire, ObjectBase::MinTime);
    EXPECT_EQ(Released(), (std::vector<std::string>{"b", "c"}));
    // A null result releases nothing, so "a" stays although the filter was called.
    pool->Release(ReleaseObjectFilterCallback<Thing>(
        [](std::vector<Thing*>&, int, double) -> std::vector<Thing*>* { return nullptr; }));
    EXPECT_EQ(pool->Count(), 1);
}

TEST_F(ObjectPoolTest, MisuseFailsWithItsMessage) {
    auto* pool = Pool();
    EXPECT_FRAMEWORK_ERROR(pool->Register(nullptr, false), "Register object is null");
    pool->Register(Thing::Create("a", T(0)), false);
    // Has a name of its own but the target of "a"; the clash is over the target, since names may
    // repeat.
    Thing* twin = Thing::Create("b", T(0));
    EXPECT_FRAMEWORK_ERROR(pool->Register(twin, false), "An item with the same key has already been added.");
    EXPECT_EQ(pool->Count(), 1);
    // The pool refused the object, so the test still owns it and gives it back.
    ReferencePool::Release(twin);
    auto* blank = ReferencePool::Acquire<Thing>();
    EXPECT_FRAMEWORK_ERROR(blank->Initialize("x", nullptr), "Target 'x' is invalid.");
    ReferencePool::Release(blank);
    EXPECT_FRAMEWORK_ERROR(pool->Unspawn(nullptr), "Target is invalid.");
    // A target that isn't null but was never registered fails with another message than null does.
    EXPECT_FRAMEWORK_ERROR(pool->Unspawn(T(9)), "Can not find target in object pool 'P'.");
    EXPECT_FRAMEWORK_ERROR(pool->SetLocked(nullptr, true), "Target is invalid.");
    EXPECT_FRAMEWORK_ERROR(pool->SetPriority(T(9), 1), "Can not find target in object pool 'P'.");
    EXPECT_FRAMEWORK_ERROR(pool->SetCapacity(-1), "大哥，对象池的容量<0");
    EXPECT_FRAMEWORK_ERROR(pool->Release(ReleaseObjectFilterCallback<Thing>()),
                           "Release object filter callback is invalid.");
    EXPECT_FRAMEWORK_ERROR(component->CreateObjectPool<Thing>("P", false, 1, 0),
                           "An item with the same key has already been added. Key: P");
    EXPECT_FRAMEWORK_ERROR(component->CreateObjectPool<Thing>("N", false, -1, 0), "大哥，对象池的容量<0");
    // The capacity is refused before the pool is listed, so the name stays free.
    EXPECT_FALSE(component->HasObjectPool("N"));
    EXPECT_FRAMEWORK_ERROR(component->CreateObjectPool(RuntimeObjectType::Of<NotPooled>(), "R", false, 1, 0),
                           "对象类型不是 ObjectBase 的子类");
    // This overload reports a name already in use with its own text, unlike the template one
    // above.
    EXPECT_FRAMEWORK_ERROR(component->CreateObjectPool(RuntimeObjectType::Of<Thing>(), "P", false, 1, 0),
                           "对象池 : P 已经存在");
}

TEST_F(ObjectPoolTest, APoolOfATypeChosenAtRunTimeWorksLikeAnyOther) {
    ObjectPoolBase* base = component->CreateObjectPool(RuntimeObjectType::Of<Thing>(), "R", false, 5, 2);
    EXPECT_EQ(base->ObjectType(), typeid(Thing));
    EXPECT_EQ(base->Capacity(), 5);
    EXPECT_EQ(base->Priority(), 2);
    EXPECT_EQ(base->AutoReleaseInterval(), ObjectPoolComponent::Never);
    // The run-time overload returns the untyped base, so the typed interface for registering
    // objects has to be reached by a cast.
    auto* typed = dynamic_cast<IObjectPool<Thing>*>(base);
    ASSERT_NE(typed, nullptr);
    typed->Register(Thing::Create("a", T(0)), true);
    EXPECT_EQ(component->GetObjectPool("R")->Count(), 1);
}

TEST_F(ObjectPoolTest, PoolsAreListedByPriorityWhenSorted) {
    component->CreateObjectPool<Thing>("b", false, 1, 5);
    component->CreateObjectPool<Thing>("a", false, 1, 9);
    component->CreateObjectPool<Thing>("c", false, 1, 1);
    auto names = [](const std::vector<ObjectPoolBase*>& pools) {
        std::vector<std::string> out;
        for (auto* pool : pools) out.push_back(pool->Name());
        return out;
    };
    // Lower numbers come first: 1, 5, 9. Unsorted, the pools come by name and not in the order
    // they were created.
    EXPECT_EQ(names(component->GetAllObjectPools(true)), (std::vector<std::string>{"c", "b", "a"}));
    EXPECT_EQ(names(component->GetAllObjectPools(false)), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(component->Count(), 3);
    EXPECT_EQ(component->GetObjectPool("x"), nullptr);
}

TEST_F(ObjectPoolTest, DestroyingAPoolShutsItDown) {
    auto* pool = Pool();
    pool->Register(Thing::Create("a", T(0)), true);
    EXPECT_FALSE(component->DestroyObjectPool("nothing"));
    EXPECT_TRUE(component->DestroyObjectPool("P"));
    // The object was still in use, yet it is released, with the shutdown flag set.
    EXPECT_EQ(g_events.back(), "shutdown a");
    EXPECT_FALSE(component->HasObjectPool("P"));
}

TEST_F(ObjectPoolTest, TheComponentShutDownEmptiesEveryPool) {
    Pool()->Register(Thing::Create("a", T(0)), false);
    component->CreateObjectPool<Thing>("Q", false, 10, 0)->Register(Thing::Create("b", T(1)), true);
    component->ShutDown();
    EXPECT_EQ(component->Count(), 0);
    // Only "b" was registered as spawned, but idle and busy objects alike get the shutdown
    // release.
    EXPECT_EQ(g_events, (std::vector<std::string>{"spawn b", "shutdown a", "shutdown b"}));
}

TEST_F(ObjectPoolTest, ObjectInfosDescribeEveryObjectByName) {
    auto* pool = Pool();
    pool->Register(Thing::Create("b", T(0), false, 4), true);
    pool->Register(Thing::Create("a", T(1), true, 2), false);
    auto infos = pool->GetAllObjectInfos();
    ASSERT_EQ(infos.size(), 2u);
    // The infos are ordered by name, so "a" comes first although it was registered second.
    EXPECT_EQ(infos[0].Name(), "a");
    EXPECT_TRUE(infos[0].Locked());
    EXPECT_FALSE(infos[0].IsInUse());
    EXPECT_EQ(infos[1].Name(), "b");
    EXPECT_EQ(infos[1].Priority(), 4);
    EXPECT_TRUE(infos[1].IsInUse());
}

struct Texture {
    int id = 0;
};

TEST(RecordStackTest, StoredRecordsComeBackLastInFirstOut) {
    halvor::ObjectPool<Texture> empty;
    EXPECT_EQ(empty.Count(), 0);
    EXPECT_TRUE(empty.GetIter().empty());
    EXPECT_NE(empty.GetObject(), nullptr); // nothing stored: a new record

    // The number fills the stack with that many records up front, so the next two calls take
    // stored ones.
    halvor::ObjectPool<Texture> stack(2);
    EXPECT_EQ(stack.Count(), 2);
    auto a = stack.GetObject();
    auto b = stack.GetObject();
    EXPECT_EQ(stack.Count(), 0);
    Texture* rawA = a.get();
    Texture* rawB = b.get();
    stack.Store(std::move(a));
    stack.Store(std::move(b));
    // A null is ignored: the listing below still has two entries, with the last one stored at the
    // top.
    stack.Store(nullptr);
    EXPECT_EQ(stack.GetIter(), (std::vector<Texture*>{rawB, rawA}));
    // The temporary owner ends with this statement and frees the record, so rawB must not be read
    // afterwards.
    EXPECT_EQ(stack.GetObject().get(), rawB);
    stack.Clear();
    EXPECT_EQ(stack.Count(), 0);
}

TEST(RecordStackTest, ThreadsShareTheStack) {
    halvor::ObjectPool<Texture> stack;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            // A thread holds at most one record at a time and a new one is made only when the
            // stack is empty, so four threads never need more than four. Each one is stored again,
            // so at least one is left at the end.
            for (int i = 0; i < 1000; ++i) stack.Store(stack.GetObject());
        });
    for (auto& thread : threads) thread.join();
    EXPECT_LE(stack.Count(), 4);
    EXPECT_GE(stack.Count(), 1);
}

} // namespace
