// Where the frame's input comes from outside the process: the desktop window, or a test's fake. The
// player pumps the one it is given at the start of every frame, before it takes the frame's input.
#pragma once

namespace engine {

class EventSource {
public:
    virtual ~EventSource() = default;
    // Hands every waiting event to the input; false once the user asked to close (the window's close
    // button), which ends the run after this frame.
    virtual bool Pump() = 0;
};

} // namespace engine
