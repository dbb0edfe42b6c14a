// Effect playback: the timed effect player and its callback rules, the replay on enable, the start
// delay shift and the start of all emitters, on the manual clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/scene/Player.h"
#include "engine/scene/SceneObject.h"
#include "render/EffectPlayer.h"
#include "render/ParticleEffects.h"

namespace {

using namespace engine;
using namespace halvor;

// An effect: a child with an emitter, a child with an emitter and an animation, and an inactive child
// with an emitter.
struct Effect {
    // Members are initialised in the order they are declared, so the root has to stay first and
    // each child ahead of the components added to it.
    SceneObject* root = SceneObject::Create("Hit");
    ParticleSystem* spark = SceneObject::Create("Spark", root->transform())->AddComponent<ParticleSystem>();
    SceneObject* glow = SceneObject::Create("Glow", root->transform());
    ParticleSystem* glowParticles = glow->AddComponent<ParticleSystem>();
    Animation* swing = glow->AddComponent<Animation>();
    SceneObject* spare = SceneObject::Create("Spare", root->transform());
    ParticleSystem* spareParticles = spare->AddComponent<ParticleSystem>();
    Effect() {
        swing->clip = std::make_shared<AnimationClip>("swing", 10);
        swing->AddClip(std::make_shared<AnimationClip>("idle", 10));
        // Switched off before a test adds a player component to the root, so that component finds
        // this child inactive when it gathers emitters.
        spare->SetActive(false);
    }
};

TEST(EffectPlayer, CallbackRulesAndDefaults) {
    struct Case {
        float duration;
        bool callback;
        bool plays;
        int callsAtOnce;
    };
    const Case cases[] = {
        {1, true, true, 0},                        // timed: plays, reports at the end
        {1, false, true, 0},  {0, true, false, 1}, // untimed with a callback: reports at once, shows nothing
        {0, false, true, 0},                       // untimed without: plays
        {-1, true, false, 1},
    };
    // Each case gets its own clock and effect, and the clock is not stepped, so what is counted is
    // what Show does before it returns.
    for (const Case& c : cases) {
        Player player;
        Effect e;
        auto* fx = e.root->AddComponent<EffectPlayer>();
        // The lists are already filled once the component has been added; neither Show nor a frame
        // is needed first.
        EXPECT_EQ(fx->ParticleList.size(), 2u); // the inactive child's emitter is left out
        EXPECT_EQ(fx->AnimationList.size(), 1u);
        fx->Duration = c.duration;
        std::vector<SceneObject*> ended;
        fx->Show(c.callback ? EffectPlayer::ShowEnd([&](SceneObject* o) { ended.push_back(o); })
                            : EffectPlayer::ShowEnd{});
        EXPECT_EQ(e.spark->isPlaying(), c.plays) << c.duration;
        EXPECT_EQ(e.glowParticles->isPlaying(), c.plays) << c.duration;
        EXPECT_EQ(e.swing->IsPlaying("swing"), c.plays) << c.duration;
        EXPECT_FALSE(e.spareParticles->isPlaying());
        // A timed effect with a callback has 0 calls here because its second hasn't passed.
        // Durations of 0 and -1 are both untimed and call back inside Show.
        EXPECT_EQ(ended.size(), static_cast<std::size_t>(c.callsAtOnce));
        if (!ended.empty()) {
            EXPECT_EQ(ended[0], e.root);
        }
    }
    EXPECT_EQ(EffectTime{}.Duation, 0);
}

TEST(EffectPlayer, ASecondShowCancelsTheFirstTimer) {
    Player player;
    Effect e;
    auto* fx = e.root->AddComponent<EffectPlayer>();
    fx->Duration = 1;
    std::vector<std::string> calls;
    fx->Show(EffectPlayer::ShowEnd([&](SceneObject*) { calls.push_back("first"); }));
    // The clock runs at 60 frames a second, so this is 0.5 s, half of the first timer.
    player.StepFrames(30);
    fx->Show(EffectPlayer::ShowEnd([&](SceneObject*) { calls.push_back("second"); }));
    player.StepFrames(54); // 0.9 s after the second call
    // By now 84 frames, or 1.4 s, have passed since the first Show. Its callback would have come
    // at 1 s, so an empty list proves that the second Show dropped it.
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(e.spark->isEmitting());
    // This brings the second timer to 66 frames, 1.1 s, just past its end. The callback has then
    // run, and the emitters and the animation have been stopped.
    player.StepFrames(12);
    EXPECT_EQ(calls, (std::vector<std::string>{"second"}));
    EXPECT_FALSE(fx->timing());
    EXPECT_FALSE(e.spark->isEmitting());
    EXPECT_FALSE(e.swing->isPlaying());
    // Two more seconds check that the timer fires once and does not repeat.
    player.StepFrames(120);
    EXPECT_EQ(calls.size(), 1u);
}

class ReplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = SceneObject::Create("Burst");
        // Inactive while it is being put together, so the sequence starts when a test enables the
        // root, with the delay and playing time already set.
        root->SetActive(false);
        child = SceneObject::Create("Ring", root->transform());
        ring = child->AddComponent<ParticleSystem>();
        // Far longer than any test here runs, so particles don't die of age and a count of zero
        // means they were cleared.
        ring->startLifetime = 10;
        replay = root->AddComponent<PlayParticleOnEnableAndDisable>();
        replay->delay = 0.5f;
        replay->disableTime = 1;
    }
    Player player;
    SceneObject* root = nullptr;
    SceneObject* child = nullptr;
    ParticleSystem* ring = nullptr;
    PlayParticleOnEnableAndDisable* replay = nullptr;
};

TEST_F(ReplayTest, PlaysAfterTheDelayAndHidesAfterThePlayingTime) {
    EXPECT_EQ(replay->disableTime, 3 - 2); // set above; the default is 3
    EXPECT_EQ(PlayParticleOnEnableAndDisable{}.disableTime, 3);
    root->SetActive(true);
    // Enabling hides the child at once. It is then shown from 0.5 s, the delay, until 1.5 s, the
    // delay plus the playing time.
    EXPECT_FALSE(child->activeSelf());
    player.StepFrames(45); // 0.75 s
    EXPECT_TRUE(child->activeSelf());
    EXPECT_TRUE(ring->isPlaying());
    EXPECT_GT(ring->particleCount(), 0u);
    player.StepFrames(51); // 1.6 s
    EXPECT_FALSE(child->activeSelf());
    EXPECT_EQ(ring->particleCount(), 0u);
    EXPECT_FALSE(ring->isPlaying());
    EXPECT_FALSE(root->destroyed());
}

TEST_F(ReplayTest, DisablingBeforeTheDelayKeepsChildrenHiddenAndEnablingRestarts) {
    root->SetActive(true);
    player.StepFrames(12);
    // Disabled after 0.2 s, before the delay is over. The two seconds that follow would show the
    // child if the pending start had survived.
    root->SetActive(false);
    player.StepFrames(120);
    EXPECT_FALSE(child->activeSelf());
    root->SetActive(true);
    // The delay starts from zero again: had the earlier 0.2 s counted, the total would be 0.6 s
    // and the child would be visible. Twelve more frames reach 0.6 s of the new run.
    player.StepFrames(24); // 0.4 s of the new sequence
    EXPECT_FALSE(child->activeSelf());
    player.StepFrames(12);
    EXPECT_TRUE(child->activeSelf());
}

TEST_F(ReplayTest, DestroysTheWholeObjectWhenAsked) {
    // Set before enabling, so it holds for the whole sequence. The 100 frames, about 1.67 s, go
    // past its end at 1.5 s.
    replay->destory = true;
    root->SetActive(true);
    auto weak = root->Weak();
    player.StepFrames(100);
    auto alive = weak.lock();
    // The object may be freed already or still be held somewhere and only marked as destroyed;
    // both count as gone.
    EXPECT_TRUE(!alive || alive->destroyed());
}

TEST(ParticleHelpers, DelayShiftsOnceAndDisplayStartsActiveEmitters) {
    Player player;
    Effect e;
    e.spark->startDelay = 0.25f;
    auto* shift = e.root->AddComponent<ParticleDelay>();
    shift->ChangeDelayTime = 0.5f;
    player.StepFrames(3);
    EXPECT_EQ(e.spark->startDelay, 0.25f); // not asked yet
    shift->Set = true;
    player.StepFrames(3);
    // Set clears itself once the shift is made. Without that, three frames would add 0.5 three
    // times and give 1.75 instead of 0.25 + 0.5 = 0.75.
    EXPECT_EQ(e.spark->startDelay, 0.75f);
    EXPECT_EQ(e.glowParticles->startDelay, 0.5f);
    EXPECT_EQ(e.spareParticles->startDelay, 0); // inactive
    EXPECT_FALSE(shift->Set);

    Effect f;
    f.root->AddComponent<ParticleDisplay>();
    // Playback starts as the component is added, with no frame in between, and again skips the
    // inactive child.
    EXPECT_TRUE(f.spark->isPlaying());
    EXPECT_TRUE(f.glowParticles->isPlaying());
    EXPECT_FALSE(f.spareParticles->isPlaying());
}

TEST(Animation, PlaysTheDefaultClipAndStopsTheOthers) {
    Player player;
    auto* a = SceneObject::Create("Hero")->AddComponent<Animation>();
    // With no default clip there is nothing to play, and Play says so by returning false.
    EXPECT_FALSE(a->Play());
    a->clip = std::make_shared<AnimationClip>("attack", 0.5f);
    a->AddClip(std::make_shared<AnimationClip>("run", 1, true));
    ASSERT_TRUE(a->Play("run"));
    EXPECT_FALSE(a->Play("fly"));
    // 1.5 s is longer than the one-second clip, so it has wrapped around. The failed request for
    // an unknown clip did not interrupt it either.
    player.StepFrames(90);
    EXPECT_TRUE(a->IsPlaying("run")); // loops
    ASSERT_TRUE(a->Play());
    EXPECT_TRUE(a->IsPlaying("attack"));
    EXPECT_FALSE(a->IsPlaying("run"));
    // 31 frames are about 0.52 s, just past the clip's half second.
    player.StepFrames(31);
    EXPECT_FALSE(a->isPlaying()); // a clip that does not loop ends
}

} // namespace
