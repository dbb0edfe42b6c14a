// The engine's own component types, registered in the type table on its first use.
#pragma once

namespace engine {
void RegisterEngineComponents();
namespace ui {
// The UI toolkit's share of them.
void RegisterUiKitComponents();
} // namespace ui
} // namespace engine
