// A small draggable window showing the frame rate, whose button opens the debugging panel.
#pragma once
#include <cfloat>
#include <string>

#include "diagnostics/FpsCounter.h"
#include "engine/scene/Behaviour.h"
#include "engine/resources/Sprite.h"

namespace halvor {

class DebugFloatWindow : public engine::Behaviour {
public:
    static constexpr const char* Title = "<b>DEBUGGER</b>";

    engine::Rect m_DragRect{0, 0, FLT_MAX, 25};
    engine::Rect m_IconRect{10, 10, 60, 60};
    engine::Rect m_WindowRect{10, 10, 640, 480};
    float m_WindowScale = 1;
    FpsCounter m_FpsCounter{0.5};
    std::string m_Skin = "default";

    // The button's label for a frame rate: white as "ffffffff" and the rate with two decimals.
    static std::string FpsLabel(double fps);
    bool panelOpen() const { return panelOpen_; }

protected:
    void OnFrame() override;
    void OnGui() override;

private:
    bool panelOpen_ = false;
};

} // namespace halvor
