// Registers the root behaviour in the engine's type table, found by scripts, made only by the start-up.
// Once per run; later calls do nothing.
#pragma once

namespace halvor {
void RegisterAppComponents();
}
