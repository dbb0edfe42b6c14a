// Registers the shell's UI components (listeners, follow target, press animation, screen adaptation
// helpers, the widgets) in the engine's type table, for object templates, copies and scripts. Once per
// run; later calls do nothing.
#pragma once

namespace halvor {
void RegisterUiComponents();
}
