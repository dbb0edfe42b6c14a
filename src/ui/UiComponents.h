// Registers the shell's UI components (listeners, follow target, press animation, screen adaptation
// helpers, the widgets) for object templates, with the engine's UI components. Idempotent.
#pragma once

namespace halvor {
void RegisterUiComponents();
}
