// Input of the current frame: keys that went down, the pointer's position and buttons, and the device's
// acceleration. The window, the terminal front end and tests set them.
#pragma once
#include "engine/Math.h"

namespace engine {

// Escape is the back key; the letter keys serve the testers' shortcuts (A takes a screenshot).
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

private:
    friend class Player;
    static void BeginFrame();
};

} // namespace engine
