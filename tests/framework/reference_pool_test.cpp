/*
 * Drives the static ReferencePool interface with small record types and checks which pointer comes
 * back and what the per-type counters say. The pool is shared by the whole process, so the fixture
 * empties it before and after each test and the expected counts start from zero. Counters are read
 * as snapshots found by full type name. The last tests cover two distinct types with one full
 * name, and several threads using one collection.
 */
#include <atomic>
#include <thread>
#include <vector>

#include "FrameworkTest.h"
#include "framework/ReferencePool.h"

using namespace halvor::OrinFramework;

namespace fwtest {

// Clear resets value but not clears, so clears counts the Clear calls over the record's whole life
// and shows how often it was handed back.
struct Note : IReference {
    int value = 0;
    int clears = 0;
    void Clear() override {
        value = 0;
        ++clears;
    }
};

// Left open for derivation so that a Square can be held through a Shape pointer, giving a static
// type that differs from the object's own type.
struct Shape : IReference {
    int sides = 0;
    void Clear() override { sides = 0; }
};
struct Square final : Shape {};

} // namespace fwtest

namespace {
// Another type of this name lives in reference_pool_twin.cpp.
struct Twin : IReference {
    void Clear() override {}
};
} // namespace

// Both return IReference because the twin type sits in the unnamed namespace of its own source
// file and cannot be named here.
IReference* AcquireOtherTwin();
IReference* NewOtherTwin();

namespace {

class ReferencePoolTest : public ::testing::Test {
protected:
    void SetUp() override { ReferencePool::ClearAll(); }
    void TearDown() override { ReferencePool::ClearAll(); }

    // Scans a fresh list of infos for an exact name, namespace included. An unknown name records a
    // failure without ending the test, and the zero-filled info lets the caller carry on. A result
    // is a snapshot: call again after further pool operations.
    static ReferencePoolInfo InfoOf(const std::string& typeName) {
        for (auto& info : ReferencePool::GetAllReferencePoolInfos())
            if (info.TypeName() == typeName) return info;
        ADD_FAILURE() << "no collection " << typeName;
        return ReferencePoolInfo(typeName, 0, 0, 0, 0, 0, 0);
    }
};

TEST_F(ReferencePoolTest, AcquireReleaseAcquireHandsBackTheSameClearedRecord) {
    auto* note = ReferencePool::Acquire<fwtest::Note>();
    note->value = 42;
    ReferencePool::Release(note);
    auto* again = ReferencePool::Acquire<fwtest::Note>();
    EXPECT_EQ(again, note);
    EXPECT_EQ(again->value, 0);
    // One Clear for a full release and acquire cycle: the record is cleared on the way in and not
    // again on the way out.
    EXPECT_EQ(again->clears, 1);
    ReferencePool::Release(again);
}

TEST_F(ReferencePoolTest, FreeRecordsComeBackOldestFirst) {
    auto* a = ReferencePool::Acquire<fwtest::Note>();
    auto* b = ReferencePool::Acquire<fwtest::Note>();
    ReferencePool::Release(a);
    ReferencePool::Release(b);
    auto* first = ReferencePool::Acquire<fwtest::Note>();
    auto* second = ReferencePool::Acquire<fwtest::Note>();
    // The free records form a queue: a went in first, so it comes out first. A stack would hand
    // back b here.
    EXPECT_EQ(first, a);
    EXPECT_EQ(second, b);
    ReferencePool::Release(first);
    ReferencePool::Release(second);
}

TEST_F(ReferencePoolTest, CountsFollowEveryOperation) {
    auto* a = ReferencePool::Acquire<fwtest::Note>();
    auto* b = ReferencePool::Acquire<fwtest::Note>();
    ReferencePool::Release(a);
    auto* c = ReferencePool::Acquire<fwtest::Note>(); // reuses a
    ReferencePool::Release(b);
    ReferencePool::Release(c);
    // Drops the two free records but keeps the collection and its running totals, which is why
    // InfoOf still finds the name.
    ReferencePool::RemoveAll<fwtest::Note>();

    auto info = InfoOf("fwtest::Note");
    EXPECT_EQ(info.UnusedReferenceCount(), 0);
    EXPECT_EQ(info.UsingReferenceCount(), 0);
    // Acquires are a, b and c, so 3, but c reuses a, so just 2 records were created. Three
    // releases put 2 records in the queue, and RemoveAll took out both.
    EXPECT_EQ(info.AcquireReferenceCount(), 3);
    EXPECT_EQ(info.ReleaseReferenceCount(), 3);
    EXPECT_EQ(info.AddReferenceCount(), 2);
    EXPECT_EQ(info.RemoveReferenceCount(), 2);
}

TEST_F(ReferencePoolTest, SecondReleaseFailsAndTheQueueHoldsTheRecordOnce) {
    auto* note = ReferencePool::Acquire<fwtest::Note>();
    ReferencePool::Release(note);
    EXPECT_FRAMEWORK_ERROR(ReferencePool::Release(note), "The reference has been released.");
    EXPECT_EQ(note->clears, 2); // cleared before the check, as the record was handed back
    auto info = InfoOf("fwtest::Note");
    EXPECT_EQ(info.UnusedReferenceCount(), 1);
    EXPECT_EQ(info.ReleaseReferenceCount(), 1);
    // A record queued twice would be handed to two holders at once; here the second acquire finds
    // the queue empty and gets a new record.
    auto* again = ReferencePool::Acquire<fwtest::Note>();
    auto* fresh = ReferencePool::Acquire<fwtest::Note>();
    EXPECT_EQ(again, note);
    EXPECT_NE(fresh, note);
    ReferencePool::Release(again);
    ReferencePool::Release(fresh);
}

TEST_F(ReferencePoolTest, ReleaseOfNothingFails) {
    EXPECT_FRAMEWORK_ERROR(ReferencePool::Release(nullptr), "Reference is invalid.");
}

TEST_F(ReferencePoolTest, ARecordIsFiledUnderItsOwnTypeWhateverTheCallerCallsIt) {
    fwtest::Shape* shape = ReferencePool::Acquire<fwtest::Square>();
    IReference* asReference = shape;
    // Release sees just an IReference pointer, so the collection has to come from the object's
    // dynamic type, Square.
    ReferencePool::Release(asReference);
    EXPECT_EQ(InfoOf("fwtest::Square").UnusedReferenceCount(), 1);
    // The free Square must not serve a request for Shape, so this creates a new record and leaves
    // the Square for the next line.
    auto* plain = ReferencePool::Acquire<fwtest::Shape>();
    auto* square = ReferencePool::Acquire<fwtest::Square>();
    EXPECT_NE(plain, shape);
    EXPECT_EQ(square, shape);
    ReferencePool::Release(plain);
    ReferencePool::Release(square);
}

TEST_F(ReferencePoolTest, ClearAllForgetsEveryCollection) {
    ReferencePool::Release(ReferencePool::Acquire<fwtest::Note>());
    ReferencePool::Release(ReferencePool::Acquire<fwtest::Shape>());
    // Count gives the number of collections, one per type name, not the number of records.
    EXPECT_EQ(ReferencePool::Count(), 2);
    ReferencePool::ClearAll();
    EXPECT_EQ(ReferencePool::Count(), 0);
    EXPECT_TRUE(ReferencePool::GetAllReferencePoolInfos().empty());

    auto* fresh = ReferencePool::Acquire<fwtest::Note>();
    EXPECT_EQ(ReferencePool::Count(), 1);
    auto info = InfoOf("fwtest::Note");
    // Starting again at 1, not 2, shows that the totals went away with the old collection.
    EXPECT_EQ(info.AcquireReferenceCount(), 1);
    EXPECT_EQ(info.AddReferenceCount(), 1);
    ReferencePool::Release(fresh);
}

TEST_F(ReferencePoolTest, ARecordHeldOverClearAllGoesBackToTheNewCollection) {
    auto* held = ReferencePool::Acquire<fwtest::Note>();
    ReferencePool::ClearAll();
    // No collection exists for Note at this point, so the release itself has to create one and
    // file the record there.
    ReferencePool::Release(held);
    auto info = InfoOf("fwtest::Note");
    EXPECT_EQ(info.UnusedReferenceCount(), 1);
    EXPECT_EQ(info.ReleaseReferenceCount(), 1);
    auto* again = ReferencePool::Acquire<fwtest::Note>();
    EXPECT_EQ(again, held);
    // The record came from the earlier collection, so the new one has created nothing of its own.
    EXPECT_EQ(InfoOf("fwtest::Note").AddReferenceCount(), 0);
    ReferencePool::Release(again);
}

TEST_F(ReferencePoolTest, ACopyOfAFreeRecordIsNotTakenForIt) {
    auto* note = ReferencePool::Acquire<fwtest::Note>();
    ReferencePool::Release(note);
    // Copied while the original lies free in the pool. If being released were a mark that travels
    // with the copy, the next Release would be refused.
    auto* copy = new fwtest::Note(*note);
    ReferencePool::Release(copy); // a record of its own, not a second release of the first
    EXPECT_EQ(InfoOf("fwtest::Note").UnusedReferenceCount(), 2);
}

TEST_F(ReferencePoolTest, TwoTypesOfOneFullNameShareACollectionAndTheSecondIsRefused) {
    // The first acquire ties the shared name to this file's Twin; later calls with the other type
    // find the collection but fail its type check.
    auto* mine = ReferencePool::Acquire<Twin>();
    EXPECT_FRAMEWORK_ERROR(AcquireOtherTwin(), "Type is invalid.");
    IReference* other = NewOtherTwin();
    EXPECT_FRAMEWORK_ERROR(ReferencePool::Release(other), "Type is invalid.");
    // A refused Release does not take the record over, so the caller still has to delete it.
    delete other;
    ReferencePool::Release(mine);
    EXPECT_EQ(InfoOf("(anonymous namespace)::Twin").UnusedReferenceCount(), 1);
}

TEST_F(ReferencePoolTest, ThreadsShareThePoolSafely) {
    // Constants, so the thread lambda can use kRounds without capturing it.
    constexpr int kThreads = 4, kRounds = 2000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < kRounds; ++i) {
                auto* note = ReferencePool::Acquire<fwtest::Note>();
                note->value = i;
                ReferencePool::Release(note);
            }
        });
    // The counts are final just after the joins; reading them earlier would race with the running
    // rounds.
    for (auto& thread : threads) thread.join();
    auto info = InfoOf("fwtest::Note");
    EXPECT_EQ(info.AcquireReferenceCount(), kThreads * kRounds);
    EXPECT_EQ(info.ReleaseReferenceCount(), kThreads * kRounds);
    EXPECT_EQ(info.UsingReferenceCount(), 0);
    // A thread holds one record at a time, so at most 4 are out together and a fifth is never
    // needed in 8000 acquires.
    EXPECT_LE(info.AddReferenceCount(), kThreads);
    EXPECT_EQ(info.UnusedReferenceCount(), info.AddReferenceCount());
}

} // namespace
