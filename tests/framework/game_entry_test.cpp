#include <string>
#include <vector>

#include "FrameworkTest.h"
#include "engine/scene/SceneObject.h"
#include "framework/EventComponent.h"
#include "framework/GameEntry.h"
#include "framework/ObjectPoolComponent.h"
#include "framework/ReferencePoolComponent.h"
#include "framework/TimerComponent.h"

using namespace halvor::OrinFramework;

namespace {

std::vector<std::string> g_shutDowns;

struct FirstComponent : OrinComponent {
    void ShutDown() override { g_shutDowns.push_back("first"); }
};
struct SecondComponent : OrinComponent {
    void ShutDown() override { g_shutDowns.push_back("second"); }
};
// Adds nothing but a type of its own, to show that a lookup of the base type doesn't find a
// derived component.
struct SpecialTimer : TimerComponent {};

// A component whose own creation step looks at the registry after the base step.
struct Observer : OrinComponent {
    TimerComponent* timerSeen = nullptr;
    OrinComponent* selfSeen = nullptr;
    void OnCreate() override {
        // Has to come before the lookups: the component must already be registered for selfSeen to
        // be itself.
        OrinComponent::OnCreate();
        timerSeen = GameEntry::Timer();
        selfSeen = GameEntry::GetComponent<Observer>();
    }
};

class GameEntryTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        g_shutDowns.clear();
        root = engine::SceneObject::Create("GameFramework");
    }
    // Gives each component its own child object under the root. The root is active, so the
    // component has been through its creation step when this returns.
    template <class T> T* Add(const std::string& name) {
        return engine::SceneObject::Create(name, root->transform())->AddComponent<T>();
    }
    engine::SceneObject* root = nullptr;
};

TEST_F(GameEntryTest, AccessorsFillAsComponentsComeAlive) {
    EXPECT_EQ(GameEntry::Timer(), nullptr);
    auto* timer = Add<TimerComponent>("Timer");
    EXPECT_EQ(GameEntry::Timer(), timer);
    EXPECT_EQ(GameEntry::Event(), nullptr);
    auto* events = Add<EventComponent>("Event");
    auto* pools = Add<ObjectPoolComponent>("ObjectPool");
    EXPECT_EQ(GameEntry::Timer(), timer);
    EXPECT_EQ(GameEntry::Event(), events);
    EXPECT_EQ(GameEntry::ObjectPool(), pools);
    // Asking for a component that was never added gives null and adds nothing, so the count below
    // stays at three.
    EXPECT_EQ(GameEntry::ResourceLoad(), nullptr);
    EXPECT_EQ(GameEntry::SFrameworkComponents().size(), 3u);
}

TEST_F(GameEntryTest, ACreationStepSeesOnlyTheComponentsAlreadyAlive) {
    auto* early = Add<Observer>("Observer");
    // The result was taken once during creation, so the timer added below never changes it.
    EXPECT_EQ(early->timerSeen, nullptr);
    EXPECT_EQ(early->selfSeen, early);
    auto* timer = Add<TimerComponent>("Timer");
    EXPECT_EQ(GameEntry::Timer(), timer);
}

TEST_F(GameEntryTest, ASecondComponentOfTheSameTypeIsIgnored) {
    auto* first = Add<FirstComponent>("A");
    // The object still gets a live component, but the registry keeps the first. Four components
    // are added here and two are registered, and Shutdown reaches only those two.
    auto* again = Add<FirstComponent>("B");
    auto* timer = Add<TimerComponent>("Timer");
    Add<TimerComponent>("Timer 2");
    EXPECT_EQ(GameEntry::GetComponent<FirstComponent>(), first);
    EXPECT_NE(GameEntry::GetComponent<FirstComponent>(), again);
    EXPECT_EQ(GameEntry::Timer(), timer);
    EXPECT_EQ(GameEntry::SFrameworkComponents().size(), 2u);
    GameEntry::Shutdown();
    EXPECT_EQ(g_shutDowns, std::vector<std::string>{"first"});
}

TEST_F(GameEntryTest, LookupMatchesTheExactTypeOnly) {
    Add<SpecialTimer>("Timer");
    Add<ReferencePoolComponent>("ReferencePool");
    // The special timer is alive, yet the accessor stays null because it asks for TimerComponent
    // exactly. A derived component must be looked up by its own type.
    EXPECT_EQ(GameEntry::Timer(), nullptr);
    EXPECT_EQ(GameEntry::GetComponent<TimerComponent>(), nullptr);
    EXPECT_EQ(GameEntry::GetComponent<OrinComponent>(), nullptr);
    EXPECT_NE(GameEntry::GetComponent<SpecialTimer>(), nullptr);
    EXPECT_NE(GameEntry::GetComponent<ReferencePoolComponent>(), nullptr);
}

TEST_F(GameEntryTest, ShutdownRunsFromTheLastRegisteredToTheFirstEveryTime) {
    Add<FirstComponent>("A");
    Add<SecondComponent>("B");
    GameEntry::Shutdown();
    // Calls the same components again in the same order, so a component's ShutDown must cope with
    // being run more than once.
    GameEntry::Shutdown();
    EXPECT_EQ(g_shutDowns, (std::vector<std::string>{"second", "first", "second", "first"}));
    EXPECT_NE(GameEntry::GetComponent<FirstComponent>(), nullptr); // the registry stays as it was
}

TEST_F(GameEntryTest, AComponentOnAnInactiveObjectRegistersWhenTheObjectComesAlive) {
    auto* holder = engine::SceneObject::Create("Later", root->transform());
    // Must come before AddComponent, which would otherwise run the creation step and register the
    // timer immediately.
    holder->SetActive(false);
    auto* timer = holder->AddComponent<TimerComponent>();
    EXPECT_EQ(GameEntry::Timer(), nullptr);
    holder->SetActive(true);
    EXPECT_EQ(GameEntry::Timer(), timer);
}

TEST_F(GameEntryTest, ADestroyedComponentLeavesTheRegistry) {
    auto* holder = engine::SceneObject::Create("Timer", root->transform());
    holder->AddComponent<TimerComponent>();
    engine::SceneObject::DestroyImmediate(holder);
    EXPECT_EQ(GameEntry::Timer(), nullptr);
    EXPECT_TRUE(GameEntry::SFrameworkComponents().empty());
    // The destroyed timer no longer holds the place for its type, so this one isn't ignored as a
    // second of its kind.
    auto* replacement = Add<TimerComponent>("Timer again");
    EXPECT_EQ(GameEntry::Timer(), replacement);
}

} // namespace
