// The CPU particle emitter: emission by rate after the start delay, lifetimes, play/stop/clear with
// and without children, one-shot cycles, on the manual clock.
#include <gtest/gtest.h>

#include "engine/graphics/ParticleSystem.h"
#include "engine/scene/Player.h"
#include "engine/scene/SceneObject.h"

using namespace engine;

namespace {

// A rate of 10 a second shows up as whole counts after whole seconds, and a lifetime of 100
// seconds outlasts every test here. Unless a test shortens it, the particle count therefore equals
// the number emitted so far.
ParticleSystem* Emitter(const char* name, Transform* parent = nullptr) {
    auto* o = SceneObject::Create(name, parent);
    auto* p = o->AddComponent<ParticleSystem>();
    p->rateOverTime = 10;
    p->startLifetime = 100;
    return p;
}

TEST(ParticleSystem, EmitsByRateAfterTheDelayAndLivesItsLifetime) {
    struct Case {
        float delay, lifetime, rate;
        double seconds;
        std::size_t alive;
    };
    const Case cases[] = {
        {0, 100, 10, 1.0, 10},   // a second at 10 a second
        {0.5f, 100, 10, 1.0, 5}, // half of it waits
        {0, 0.3f, 10, 2.0, 3},   // steady state: rate x lifetime
        {0, 100, 0, 1.0, 0},     // a rate of 0 emits nothing
        {2, 100, 10, 1.0, 0},    // still waiting
    };
    for (const Case& c : cases) {
        Player player;
        auto* p = Emitter("Rain");
        p->startDelay = c.delay;
        p->startLifetime = c.lifetime;
        p->rateOverTime = c.rate;
        p->startColor = {0, 0.5f, 1, 0.25f};
        p->Play();
        EXPECT_TRUE(p->isPlaying());
        // Sixty frames make a second: the steady-state case runs 120 frames, and with 10 a second
        // living 0.3 seconds each, 3 are alive at its end.
        player.StepFrames(static_cast<int>(c.seconds * 60));
        EXPECT_EQ(p->particleCount(), c.alive) << c.delay << " " << c.lifetime << " " << c.rate;
        for (const Particle& q : p->particles()) EXPECT_EQ(q.color, (Color{0, 0.5f, 1, 0.25f}));
    }
}

TEST(ParticleSystem, StopLetsParticlesPlayOutAndClearRemovesThem) {
    Player player;
    auto* p = Emitter("Sparks");
    p->startLifetime = 0.5f;
    p->Play();
    player.StepFrames(30);
    const std::size_t alive = p->particleCount();
    EXPECT_GT(alive, 0u);
    p->Stop();
    EXPECT_TRUE(p->isPlaying()); // its particles still live
    EXPECT_FALSE(p->isEmitting());
    // The lifetime of half a second is 30 frames; one more outlasts even a particle emitted in the
    // last frame before Stop.
    player.StepFrames(31);
    EXPECT_EQ(p->particleCount(), 0u);
    EXPECT_FALSE(p->isPlaying());

    p->Play();
    player.StepFrames(30);
    p->Clear();
    EXPECT_EQ(p->particleCount(), 0u);
    EXPECT_TRUE(p->isPlaying()); // cleared while emitting goes on
    // With no particles left after Clear, ending the emission ends playing at once, without
    // another frame.
    p->Stop();
    EXPECT_FALSE(p->isPlaying());
}

TEST(ParticleSystem, ChildrenFollowUnlessToldNot) {
    Player player;
    auto* root = Emitter("Effect");
    auto* child = Emitter("Glow", root->transform());
    auto* grandchild = Emitter("Dust", child->transform());
    child->sceneObject()->SetActive(false); // inactive children are still reached
    root->Play(false);
    EXPECT_TRUE(root->isPlaying());
    EXPECT_FALSE(child->isPlaying());
    root->Play();
    EXPECT_TRUE(child->isPlaying());
    EXPECT_TRUE(grandchild->isPlaying());
    // Switched back on before the frames run, because the grandchild hangs below it and is
    // expected to have emitted a full second's 10 particles.
    child->sceneObject()->SetActive(true);
    player.StepFrames(60);
    root->Clear(false);
    EXPECT_EQ(root->particleCount(), 0u);
    EXPECT_EQ(grandchild->particleCount(), 10u);
    root->Stop();
    // Stop alone would leave the grandchild playing, as its particles live for 100 seconds; Clear
    // takes them away too.
    root->Clear();
    EXPECT_FALSE(grandchild->isPlaying());
    EXPECT_EQ(ParticleSystem::InChildren(root->sceneObject(), true).size(), 3u);
    child->sceneObject()->SetActive(false);
    // The inactive child hides the active grandchild below it as well, so just the root is found.
    EXPECT_EQ(ParticleSystem::InChildren(root->sceneObject(), false).size(), 1u);
}

TEST(ParticleSystem, OneShotCycleEndsAndCapsHold) {
    Player player;
    auto* p = Emitter("Hit");
    p->loop = false;
    p->duration = 0.5f;
    p->startLifetime = 0.25f;
    p->maxParticles = 3;
    p->Play();
    player.StepFrames(30);
    EXPECT_FALSE(p->isEmitting());
    EXPECT_LE(p->particleCount(), 3u);
    // 20 frames are a third of a second, longer than the lifetime of 0.25, so the last particles
    // of the cycle have expired.
    player.StepFrames(20);
    EXPECT_FALSE(p->isPlaying());
    EXPECT_EQ(p->particleCount(), 0u);
}

} // namespace
