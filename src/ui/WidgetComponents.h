// Registers the list, page, chart, polygon, vertical text and joystick widgets for object templates
// with the values screens set on them. Part of RegisterUiComponents.
#pragma once

namespace halvor {
void RegisterWidgetComponents();
}
