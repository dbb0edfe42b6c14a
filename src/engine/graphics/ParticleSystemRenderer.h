// Draws the particles of the emitter on its object as camera-facing quads: after the frame's
// simulation it rewrites the object's mesh (one quad per particle, coloured by the particle, in the
// object's space), which the mesh renderer beside it draws in the world pass.
#pragma once
#include "engine/scene/Behaviour.h"

namespace engine {

class Camera;

class ParticleSystemRenderer : public Behaviour {
public:
    // Faces this camera; the main camera when none.
    Camera* camera = nullptr;
    // Writes the quads now.
    void Rebuild();

protected:
    void OnCreate() override;
    void OnLateFrame() override { Rebuild(); }
};

} // namespace engine
