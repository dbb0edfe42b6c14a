#include "ui/UiComponents.h"

#include "engine/Prefab.h"
#include "engine/ui/UiComponents.h"
#include "ui/ScreenAdaptation.h"
#include "ui/TweenButton.h"
#include "ui/UGUIEventListener.h"
#include "ui/UGUIFollowtarget.h"
#include "ui/WidgetComponents.h"

namespace halvor {

void RegisterUiComponents() {
    using engine::ComponentRegistry;
    engine::ui::RegisterComponents();
    ComponentRegistry::Register<UGUIEventListener>("UGUIEventListener").Field("LongTapTime", &UGUIEventListener::LongTapTime);
    ComponentRegistry::Register<UGUIClickListener>("UGUIClickListener");
    ComponentRegistry::Register<UGUILongTapListener>("UGUILongTapListener")
        .Field("LongTapTime", &UGUILongTapListener::LongTapTime);
    ComponentRegistry::Register<UGUIFollowtarget>("UGUIFollowtarget");
    ComponentRegistry::Register<TweenButton>("TweenButton");
    ComponentRegistry::Register<DynamicCanvasScaler>("DynamicCanvasScaler");
    ComponentRegistry::Register<ScaleWithScreen>("ScaleWithScreen").Field("StandardSize", &ScaleWithScreen::StandardSize);
    ComponentRegistry::Register<VillageImageScale>("VillageImageScale");
    ComponentRegistry::Register<UguiScaler>("UguiScaler").Field("Factor", &UguiScaler::Factor).Field("Start", &UguiScaler::Start);
    ComponentRegistry::Register<FontSetHelper>("FontSetHelper").Field("Style", &FontSetHelper::Style).Field("Set", &FontSetHelper::Set);
    RegisterWidgetComponents();
}

} // namespace halvor
