/*
 * Describes the diagnostics behaviours to the engine's type table, giving each a name, script
 * access for adding it, and the members scripts may reach. The public entry hands the registration
 * function to the table's once-guard.
 */
#include "diagnostics/DiagnosticsComponents.h"

#include "diagnostics/DebugFloatWindow.h"
#include "diagnostics/FpsDisplay.h"
#include "diagnostics/Jietu.h"
#include "diagnostics/LogView.h"
#include "diagnostics/ResourceCheck.h"
#include "engine/scene/ComponentType.h"

namespace halvor {
namespace {

void RegisterAll() {
    using engine::Scripted;
    using engine::TypeTable;
    constexpr auto Add = engine::ScriptAccess::Add;
    TypeTable::Register<DebugFloatWindow>("DebugFloatWindow")
        .Scripts(Add)
        .Field("m_IconRect", &DebugFloatWindow::m_IconRect, Scripted)
        .Field("m_WindowRect", &DebugFloatWindow::m_WindowRect, Scripted)
        .Field("m_WindowScale", &DebugFloatWindow::m_WindowScale, Scripted)
        .ReadOnlyProperty("panelOpen", &DebugFloatWindow::panelOpen);
    // The measuring interval can be written by scripts, while the measured rate is exposed through
    // a getter only, as OnFrame overwrites it.
    TypeTable::Register<FpsDisplay>("FpsDisplay")
        .Scripts(Add)
        .Field("FpsMeasuringDelta", &FpsDisplay::FpsMeasuringDelta, Scripted)
        .ReadOnlyProperty("m_FPS", [](const FpsDisplay& f) { return f.m_FPS; });
    // The narrowing to int loses nothing, since the list is trimmed to MaxLines, 500.
    TypeTable::Register<LogView>("LogView").Scripts(Add).ReadOnlyProperty(
        "count", [](const LogView& v) { return static_cast<int>(v.Chat().size()); });
    TypeTable::Register<ResourceCheck>("ResourceCheck").Scripts(Add);
    TypeTable::Register<Jietu>("Jietu").Scripts(Add);
}

} // namespace

void RegisterDiagnosticsComponents() { engine::TypeTable::Once(RegisterAll); }

} // namespace halvor
