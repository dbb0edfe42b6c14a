// The window's events as the engine's input, fed as SDL events without a display: keys to axes, to
// keys that went down and to the device's tilt; the pointer to Input's mouse.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/platform/Input.h"
#include "engine/scene/Player.h"
#include "engine/platform/WindowInput.h"

namespace {

using namespace engine;

// The key a scancode gives on a US layout (SDL's own table needs an initialised keyboard).
SDL_Keycode SymOf(SDL_Scancode code) {
    // SDL numbers the letters consecutively both as scancodes and as key codes, so the distance
    // from A carries over: D is 3 after A and gives SDLK_a + 3, which is SDLK_d.
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) return SDLK_a + (code - SDL_SCANCODE_A);
    if (code == SDL_SCANCODE_ESCAPE) return SDLK_ESCAPE;
    if (code == SDL_SCANCODE_SPACE) return SDLK_SPACE;
    // Keys without a character, such as the arrows and the back key, have their scancode with a
    // marker bit as key code. Escape and space have character codes and are therefore handled
    // above.
    return SDL_SCANCODE_TO_KEYCODE(code);
}

// The event is zeroed first, so the fields not set here, such as the modifiers, are the same in
// each case.
SDL_Event Key(SDL_Scancode code, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    e.key.keysym.sym = SymOf(code);
    e.key.repeat = repeat ? 1 : 0;
    return e;
}
SDL_Event Press(SDL_Scancode code) { return Key(code, true); }
SDL_Event Release(SDL_Scancode code) { return Key(code, false); }
SDL_Event FocusLost() {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    return e;
}
// The coordinates are the window's own, with y counted from the top edge down.
SDL_Event Button(Uint8 button, bool down, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}
SDL_Event Motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

class WindowInputTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    // Input's state is static and outlives a test, so it is put back before and after each one.
    // The acceleration (0, 0, -1) is the untilted state on which the expected tilts below are
    // built.
    static void Reset() {
        Input::ResetInputAxes();
        Input::SetAcceleration({0, 0, -1});
        Input::SetMousePosition({});
    }
    // A fresh window 100 points high takes the events during one frame; the next frame reports them.
    void Feed(std::initializer_list<SDL_Event> events) {
        // The window is new for each call, so a key left pressed in one Feed is not held in the
        // next. Its height, 100, is what pointer positions are turned over with.
        WindowInput window(100);
        // Handle returns true even for keys it has no use for; false is kept for the request to
        // close.
        for (const SDL_Event& e : events) EXPECT_TRUE(window.Handle(e));
        player.Step();
    }
    // Joins the watched keys that went down this frame into one string, in the order Escape, A, D,
    // so a table row can state them all at once. Keys outside these three never show up here,
    // which is why D and W together give just "D".
    static std::string KeysDown() {
        std::string down;
        for (auto [key, name] : {std::pair{KeyCode::Escape, "Escape"}, {KeyCode::A, "A"}, {KeyCode::D, "D"}})
            if (Input::GetKeyDown(key)) down += down.empty() ? name : std::string(" ") + name;
        return down;
    }
    Player player;
};

TEST_F(WindowInputTest, KeysHoldTheAxesPressKeysAndTiltTheDevice) {
    struct Case {
        const char* what;
        std::initializer_list<SDL_Event> events;
        float horizontal, vertical;
        const char* keysDown;
        float tiltX, tiltY;
    };
    // Each direction counts once however many keys hold it: Down with S gives -1, not -2, and
    // letting go of Left while A is held leaves -1. Opposite keys add up to 0. A repeat event for
    // A still steers to -1 but does not count as a key that went down.
    const Case cases[] = {
        {"right arrow", {Press(SDL_SCANCODE_RIGHT)}, 1, 0, "", 0, 0},
        {"A steers left and goes down", {Press(SDL_SCANCODE_A)}, -1, 0, "A", 0, 0},
        {"D and W together", {Press(SDL_SCANCODE_D), Press(SDL_SCANCODE_W)}, 1, 1, "D", 0, 0},
        {"down arrow and S", {Press(SDL_SCANCODE_DOWN), Press(SDL_SCANCODE_S)}, 0, -1, "", 0, 0},
        {"left and right cancel", {Press(SDL_SCANCODE_LEFT), Press(SDL_SCANCODE_RIGHT)}, 0, 0, "", 0, 0},
        {"one of two left keys let go",
         {Press(SDL_SCANCODE_LEFT), Press(SDL_SCANCODE_A), Release(SDL_SCANCODE_LEFT)},
         -1,
         0,
         "A",
         0,
         0},
        {"up pressed and let go", {Press(SDL_SCANCODE_UP), Release(SDL_SCANCODE_UP)}, 0, 0, "", 0, 0},
        {"a held key's repeats press nothing", {Key(SDL_SCANCODE_A, true, true)}, -1, 0, "", 0, 0},
        {"Escape", {Press(SDL_SCANCODE_ESCAPE)}, 0, 0, "Escape", 0, 0},
        {"the back key is Escape", {Press(SDL_SCANCODE_AC_BACK)}, 0, 0, "Escape", 0, 0},
        {"other keys do nothing", {Press(SDL_SCANCODE_Q), Press(SDL_SCANCODE_SPACE)}, 0, 0, "", 0, 0},
        {"J and I tilt left and up", {Press(SDL_SCANCODE_J), Press(SDL_SCANCODE_I)}, 0, 0, "", -1, 1},
        {"L and K tilt, K let go",
         {Press(SDL_SCANCODE_L), Press(SDL_SCANCODE_K), Release(SDL_SCANCODE_K)},
         0,
         0,
         "",
         1,
         0},
        {"losing the focus lets go of every key",
         {Press(SDL_SCANCODE_RIGHT), Press(SDL_SCANCODE_W), Press(SDL_SCANCODE_L), FocusLost()},
         0,
         0,
         "",
         0,
         0},
    };
    for (const Case& c : cases) {
        // The cases share one player and one Input, so without this a row would begin with the
        // axes and tilt of the row before.
        Reset();
        Feed(c.events);
        EXPECT_EQ(Input::GetAxis("Horizontal"), c.horizontal) << c.what;
        EXPECT_EQ(Input::GetAxis("Vertical"), c.vertical) << c.what;
        EXPECT_EQ(KeysDown(), c.keysDown) << c.what;
        // The tilt keys change x and y only; z stays at -1 in all the rows.
        EXPECT_EQ(Input::acceleration(), (Vector3{c.tiltX, c.tiltY, -1})) << c.what;
    }
}

TEST_F(WindowInputTest, KeysLeaveAxesAndTiltSetElsewhereAlone) {
    Input::SetAxis("Horizontal", 0.4f); // a joystick's
    Input::SetAcceleration({0.3f, 0, -1});
    // Q belongs to neither group, and J touches only the tilt, so the joystick's 0.4 stays.
    // Pressing and releasing J does write the tilt, ending at x = 0 instead of the 0.3 set before.
    Feed({Press(SDL_SCANCODE_Q), Press(SDL_SCANCODE_J), Release(SDL_SCANCODE_J)});
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.4f);
    // W is an axis key, and the axis keys set both axes together: Vertical becomes 1 and
    // Horizontal falls from 0.4 to 0, as neither left nor right is held.
    Feed({Press(SDL_SCANCODE_W)});
    EXPECT_EQ(Input::acceleration().x, 0); // the tilt keys took it over before
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0);
    EXPECT_EQ(Input::GetAxis("Vertical"), 1);
}

TEST_F(WindowInputTest, ThePointerFeedsTheMouseFromTheBottomLeft) {
    struct Case {
        const char* what;
        std::initializer_list<SDL_Event> events;
        Vector3 position;
        std::vector<bool> held, wentDown;
    };
    // Expected y is 100 minus the event's y, so 10 becomes 90 and 0 becomes 100. Button events
    // move the pointer too, and the last event decides its place. A press and release within one
    // frame leaves neither a held button nor a press to report, and the side button moves the
    // pointer without pressing anything.
    const Case cases[] = {
        {"moved", {Motion(30, 10)}, {30, 90, 0}, {false, false, false}, {false, false, false}},
        {"left press where it is",
         {Motion(1, 1), Button(SDL_BUTTON_LEFT, true, 40, 25)},
         {40, 75, 0},
         {true, false, false},
         {true, false, false}},
        {"right and middle",
         {Button(SDL_BUTTON_RIGHT, true, 0, 100), Button(SDL_BUTTON_MIDDLE, true, 5, 0)},
         {5, 100, 0},
         {false, true, true},
         {false, true, true}},
        {"pressed and released",
         {Button(SDL_BUTTON_LEFT, true, 3, 3), Button(SDL_BUTTON_LEFT, false, 4, 4)},
         {4, 96, 0},
         {false, false, false},
         {false, false, false}},
        {"a side button is none of the three",
         {Button(SDL_BUTTON_X1, true, 7, 7)},
         {7, 93, 0},
         {false, false, false},
         {false, false, false}},
    };
    for (const Case& c : cases) {
        Reset();
        Feed(c.events);
        EXPECT_EQ(Input::mousePosition(), c.position) << c.what;
        // Input counts left, right, middle as 0, 1, 2, while SDL's own numbers put middle before
        // right; the rows follow Input's order.
        for (int b = 0; b < 3; ++b) {
            EXPECT_EQ(Input::GetMouseButton(b), c.held[b]) << c.what << " button " << b;
            EXPECT_EQ(Input::GetMouseButtonDown(b), c.wentDown[b]) << c.what << " button " << b;
        }
    }
}

TEST_F(WindowInputTest, CloseRequestEndsTheLoop) {
    WindowInput window(100);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // False is how the caller learns that the loop should stop.
    EXPECT_FALSE(window.Handle(quit));
}

} // namespace
