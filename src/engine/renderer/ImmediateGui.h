// The immediate-mode GUI pass (Dear ImGui): behaviours open the frame's GUI with BeginFrame in their
// GUI pass and call ImGui; the screen renderer draws it over the canvases through ImGui's OpenGL3
// backend on our GLES context. Without a renderer the GUI still runs, it is just not drawn. The pointer
// is Input's mouse (pixels from the bottom-left), so the window, scripts and tests click panels alike.
// Main thread only.
#pragma once
#include "engine/scene/Math.h"

namespace engine::render {

class ImmediateGui {
public:
    // Starts this frame's GUI when it is not open yet; ImGui calls are valid after it.
    static void BeginFrame();
    static bool frameOpen();
    // Ends the open frame and draws it into the bound framebuffer of `pixels` size showing `view` pixels.
    static void Render(Vector2 pixels, Vector2 view);
    // Frees the GUI's GL objects (before the context goes); the next frame makes them again.
    static void ReleaseDevice();
};

} // namespace engine::render
