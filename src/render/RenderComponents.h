// Registers the screen effect and scene helper components in the engine's type table. Once per run;
// later calls do nothing.
#pragma once

namespace halvor {
void RegisterRenderComponents();
}
