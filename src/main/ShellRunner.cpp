#include "ShellRunner.h"

#include "ShellBoot.h"

namespace halvor {

int RunShell(const ShellOptions& options) {
    auto boot = ShellBoot::Start(AppBehaviour::StartUp::Run);
    if (!boot) return 2;
    boot->player().Run(options.frames);
    return 0;
}

} // namespace halvor
