/*
 * Play and Stop only switch two flags: emitting means new particles are due, playing means the
 * simulation still runs. Simulate moves and ages the living particles, removes the expired, then
 * works out how many new ones the step owes and emits them. Playing ends once emission is over and
 * the last particle is gone.
 */
#include "engine/graphics/ParticleSystem.h"

#include <algorithm>

#include "engine/scene/ComponentsInChildren.h"
#include "engine/scene/Time.h"

namespace engine {
std::vector<ParticleSystem*> ParticleSystem::InChildren(SceneObject* root, bool includeInactive) {
    return ComponentsInChildren<ParticleSystem>(root, includeInactive);
}

template <class F> void ParticleSystem::ForEach(bool withChildren, F&& f) {
    if (!withChildren) return f(*this);
    // Includes inactive objects, so their state stays in line with the rest.
    for (ParticleSystem* p : InChildren(sceneObject(), true)) f(*p);
}

void ParticleSystem::OnCreate() {
    if (playOnAwake) Play(false);
}

void ParticleSystem::Play(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& p) {
        if (p.playing_ && p.emitting_) return;
        // Resuming while old particles are still alive keeps the clock and the carried fraction;
        // only a full stop resets them.
        if (!p.playing_) p.elapsed_ = 0, p.owed_ = 0;
        p.playing_ = p.emitting_ = true;
    });
}

void ParticleSystem::Stop(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& p) {
        p.emitting_ = false;
        if (p.particles_.empty()) p.playing_ = false;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& p) {
        p.particles_.clear();
        if (!p.emitting_) p.playing_ = false;
    });
}

bool ParticleSystem::isEmitting() const { return emitting_; }

void ParticleSystem::OnFrame() { Simulate(Time::deltaTime()); }

void ParticleSystem::Simulate(float seconds) {
    if (!playing_ || seconds <= 0) return;
    // Done before emission, so new particles start at age 0 and aren't moved in the step that
    // makes them.
    for (Particle& p : particles_) {
        p.age += seconds;
        p.position = p.position + p.velocity * seconds;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    const float before = elapsed_;
    elapsed_ += seconds;
    if (emitting_) {
        // Only the part of the step past the delay (and, without looping, inside the cycle) emits.
        const float from = std::max(before, startDelay);
        float to = elapsed_;
        if (!loop) to = std::min(to, startDelay + duration);
        if (to > from) {
            // With delay 0.5 and rate 25, a step from 0.4 to 0.6 counts 0.1 seconds and owes 2.5:
            // two are emitted and 0.5 carries over.
            owed_ += static_cast<double>(rateOverTime) * (to - from);
            // A hair of slack so that frame times summing to a whole second in float give the whole count.
            const int count = static_cast<int>(owed_ + 1e-4);
            // The slack can emit a particle slightly early, which would leave a tiny negative
            // debt.
            owed_ = std::max(0.0, owed_ - count);
            Emit(count);
        }
        if (!loop && elapsed_ >= startDelay + duration) emitting_ = false;
    }
    if (!emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::Emit(int count) {
    std::uniform_real_distribution<float> unit(-0.5f, 0.5f);
    const Vector3 origin = transform()->position();
    // Particles over the limit are dropped for good, as the caller has already taken them off the
    // debt.
    for (int i = 0; i < count && particles_.size() < maxParticles; ++i) {
        Particle p;
        p.position =
            origin + Vector3{shapeBox.x * unit(random_), shapeBox.y * unit(random_), shapeBox.z * unit(random_)};
        p.velocity = direction * startSpeed;
        p.color = startColor;
        p.size = startSize;
        p.lifetime = startLifetime;
        particles_.push_back(p);
    }
}

} // namespace engine
