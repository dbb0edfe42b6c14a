// Registers every UI component type for object templates, so screens ship as content. Idempotent.
#pragma once

namespace engine::ui {
void RegisterComponents();
}
