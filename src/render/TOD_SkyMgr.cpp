/*
 * Forwards hour reads and writes to the sky component that OnCreate looks up once and keeps.
 */
#include "render/TOD_SkyMgr.h"

#include "engine/scene/SceneObject.h"

namespace halvor {

void TOD_SkyMgr::OnCreate() { sky = sceneObject()->GetComponent<engine::TimeOfDaySky>(); }

void TOD_SkyMgr::SetCurHour(double hour) {
    if (sky) sky->SetHour(hour);
}

double TOD_SkyMgr::GetCurHour() const { return sky ? sky->hour() : 0; }

} // namespace halvor
