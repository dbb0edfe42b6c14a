// A particle emitter simulated on the CPU: after its start delay it emits `rateOverTime` particles a
// second from a box around its position, each living `startLifetime` seconds with the start colour,
// size and velocity. Play, Stop and Clear reach the emitters of the children too unless told not to.
#pragma once
#include <cstdint>
#include <random>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Math.h"

namespace engine {

struct Particle {
    Vector3 position;
    Vector3 velocity;
    Color color;
    float size = 1;
    float age = 0;
    float lifetime = 1;
};

class SceneObject;

class ParticleSystem : public Behaviour {
public:
    // Authored settings.
    float duration = 5; // one cycle of emission, seconds
    bool loop = true;   // cycles again after `duration`
    bool playOnAwake = false;
    float startDelay = 0; // seconds between Play and the first particle
    float startLifetime = 5;
    float startSpeed = 0;       // along `direction`
    Vector3 direction{0, 1, 0}; // world direction of the start velocity
    float startSize = 1;
    Color startColor{1, 1, 1, 1};
    float rateOverTime = 10;   // particles per second
    Vector3 shapeBox{0, 0, 0}; // full size of the box particles start in, centred on the emitter
    std::size_t maxParticles = 1000;

    void Play(bool withChildren = true);
    // Emission ends; the living particles play out.
    void Stop(bool withChildren = true);
    // The living particles go; emission goes on if playing.
    void Clear(bool withChildren = true);
    bool isPlaying() const { return playing_; }
    bool isEmitting() const;
    std::size_t particleCount() const { return particles_.size(); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Seconds since Play.
    float time() const { return elapsed_; }

    // Advances the simulation by `seconds`; the frame call does it with the scaled frame time.
    void Simulate(float seconds);
    void SetSeed(std::uint32_t seed) { random_.seed(seed); }

    // The emitters on `root` and below it in hierarchy order; those of inactive objects only when asked.
    static std::vector<ParticleSystem*> InChildren(SceneObject* root, bool includeInactive);

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    void Emit(int count);
    template <class F> void ForEach(bool withChildren, F&& f);

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    float elapsed_ = 0;
    double owed_ = 0; // fractions of particles carried to the next step
    std::minstd_rand random_{1};
};

} // namespace engine
