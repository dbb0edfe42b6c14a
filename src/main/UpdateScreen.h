// What the update driver shows in the executable: the start screen from the package and, for a
// terminal, either the screen's own console line or the progress line with files, speed and size.
#pragma once
#include <memory>

namespace halvor {

class UpdateConsole;
class UpdateTerminal;
class UpdateView;

class UpdateScreen {
public:
    UpdateScreen(bool console, bool progressLine);
    ~UpdateScreen();
    UpdateScreen(const UpdateScreen&) = delete;
    UpdateScreen& operator=(const UpdateScreen&) = delete;

private:
    std::unique_ptr<UpdateConsole> console_; // outlives the view, which echoes to it
    std::unique_ptr<UpdateTerminal> line_;
    std::unique_ptr<UpdateView> view_;
};

} // namespace halvor
