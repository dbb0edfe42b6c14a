// Keys that went down in the current frame, the held axes ("Horizontal", "Vertical", -1 to 1) and
// the mouse (buttons held, pointer position in screen pixels). The front ends and tests set them.
#pragma once
#include <string>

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

    // 0 for an axis nobody set.
    static float GetAxis(const std::string& name);
    static void SetAxis(const std::string& name, float value);
    static bool GetMouseButton(int button);
    static void SetMouseButton(int button, bool down);
    static Vector3 mousePosition();
    static void SetMousePosition(Vector3 screen);
    // A key, a mouse button or an axis away from rest.
    static bool anyKey();
    // Everything back at rest.
    static void ResetInputAxes();

private:
    friend class Player;
    static void BeginFrame();
};

} // namespace engine
