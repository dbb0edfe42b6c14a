// The one boot of the executable, for the shell and the script run mode alike (the services are
// registered before, see ShellServices.h): the settings reach the engine, and the start scene gets
// what it carries (the Ctrl-C watcher, the physics driver, the framework object, the UI's event system
// and, last, the root behaviour) on a real-clock player. Ending sends the quit notices (once) and stops the engine's
// services. Only the shell's root behaviour runs the start-up sequence; in run mode it serves the
// frames without it.
#pragma once
#include <memory>

#include "app/AppBehaviour.h"
#include "engine/scene/Player.h"

namespace halvor {

class ShellBoot {
public:
    // Nothing (with a logged error) when the settings name an unknown platform.
    static std::unique_ptr<ShellBoot> Start(AppBehaviour::Mode mode);
    ~ShellBoot();
    ShellBoot(const ShellBoot&) = delete;
    ShellBoot& operator=(const ShellBoot&) = delete;

    engine::Player& player() { return *player_; }

private:
    ShellBoot() = default;
    std::unique_ptr<engine::Player> player_;
};

} // namespace halvor
