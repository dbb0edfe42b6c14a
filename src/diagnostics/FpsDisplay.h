// A plain frame-rate label near the top of the screen, measured over FpsMeasuringDelta seconds.
#pragma once
#include <string>

#include "engine/scene/Behaviour.h"

namespace halvor {

class FpsDisplay : public engine::Behaviour {
public:
    float FpsMeasuringDelta = 1;
    double timePassed = 0;
    int m_FrameCount = 0;
    double m_FPS = 0;

    // "FPS: " and the rate in the default number form (up to seven significant digits).
    std::string Label() const;

protected:
    void OnFrame() override;
    void OnGui() override;
};

} // namespace halvor
