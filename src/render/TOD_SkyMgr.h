// Reads and sets the hour of the day-cycle sky on the same object.
#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/graphics/TimeOfDaySky.h"

namespace halvor {

class TOD_SkyMgr : public engine::Behaviour {
public:
    engine::TimeOfDaySky* sky = nullptr;

    // Without a sky the hour is not kept and reads 0.
    void SetCurHour(double hour);
    double GetCurHour() const;

protected:
    void OnCreate() override;
};

} // namespace halvor
