// Keys that went down in the current frame. The terminal front end and tests press them.
#pragma once

namespace engine {

enum class KeyCode { Escape };

class Input {
public:
    // True during the frame after the key was pressed.
    static bool GetKeyDown(KeyCode key);
    static void PressKey(KeyCode key);
    static bool multiTouchEnabled();
    static void SetMultiTouchEnabled(bool on);

private:
    friend class Player;
    static void BeginFrame();
};

} // namespace engine
