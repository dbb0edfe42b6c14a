// Registers the diagnostics views in the engine's type table. Once per run; later calls do nothing.
#pragma once

namespace halvor {
void RegisterDiagnosticsComponents();
}
