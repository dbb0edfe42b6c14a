// Input of the current frame: keys that went down, the pointer's position and buttons, and the device's
// acceleration, the held axes. The window, the terminal front end and tests set them.
#pragma once
#include <string>

#include "engine/scene/Math.h"

namespace engine {

// Escape is the back key; the letter keys serve the testers' shortcuts (A takes a screenshot, D shows
// or hides the debugging window).
enum class KeyCode { Escape, A, D, Count };

class Input {
public:
    // True during the frame after the key was pressed.
    static bool GetKeyDown(KeyCode key);
    static void PressKey(KeyCode key);
    static bool multiTouchEnabled();
    static void SetMultiTouchEnabled(bool on);

    // Acceleration in g along the device's axes; (0, 0, -1) lying flat, face up.
    static Vector3 acceleration();
    static void SetAcceleration(Vector3 a);

    // The pointer in screen pixels from the bottom-left.
    static Vector3 mousePosition();
    static void SetMousePosition(Vector2 p);
    // Buttons 0 (left / touch), 1 (right), 2 (middle): held, and went down / up in this frame (the
    // frame after the change).
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static void SetMouseButton(int button, bool down);

    // Held axes ("Horizontal", "Vertical", -1 to 1); 0 for an axis nobody set.
    static float GetAxis(const std::string& name);
    static void SetAxis(const std::string& name, float value);
    // A mouse button held or an axis away from rest.
    static bool anyKey();
    // Axes and buttons back at rest.
    static void ResetInputAxes();

private:
    friend class Player;
    static void BeginFrame();
};

} // namespace engine
