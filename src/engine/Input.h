// Keys that went down in the current frame. The terminal front end and tests press them.
#pragma once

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

private:
    friend class Player;
    static void BeginFrame();
};

} // namespace engine
