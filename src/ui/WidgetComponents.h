// Registers the list, page, chart, polygon, vertical text and joystick widgets in the type table with
// the values screens set on them. Part of RegisterUiComponents.
#pragma once

namespace halvor {
void RegisterWidgetComponents();
}
