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
    using engine::TypeTable;
    constexpr auto Add = engine::ScriptAccess::Add;
    TypeTable::Register<DebugFloatWindow>("DebugFloatWindow").Scripts(Add);
    TypeTable::Register<FpsDisplay>("FpsDisplay").Scripts(Add);
    TypeTable::Register<LogView>("LogView").Scripts(Add);
    TypeTable::Register<ResourceCheck>("ResourceCheck").Scripts(Add);
    TypeTable::Register<Jietu>("Jietu").Scripts(Add);
}

} // namespace

void RegisterDiagnosticsComponents() { engine::TypeTable::Once(RegisterAll); }

} // namespace halvor
