// Until the content update is built, the start screen stands in for it: shown at boot for a second
// (with its line on the terminal when there is no window), then the start event, and the screen gives
// way when the resources are ready, as the update driver's screen does.
#pragma once
#include <memory>

#include "app/AppMgr.h"

namespace halvor {

class UpdateConsole;
class UpdateView;

class StartScreenDriver {
public:
    explicit StartScreenDriver(bool console);
    ~StartScreenDriver();
    // What AppMgr starts at start-up and ends once the game is up; this driver must outlive its use.
    AppMgr::UpdateDriver Driver();

private:
    void Start();

    std::unique_ptr<UpdateConsole> console_;
    std::unique_ptr<UpdateView> view_;
};

} // namespace halvor
