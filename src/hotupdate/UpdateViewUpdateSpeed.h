// Refreshes the start screen's download speed line once per second, from the first download text
// until moving the files starts.
#pragma once
#include <string>

#include "app/IEventMgr.h"
#include "engine/scene/Behaviour.h"

namespace engine::ui {
class Text;
}

namespace halvor {

class UpdateViewUpdateSpeed : public engine::Behaviour {
public:
    engine::ui::Text* m_SpeedText = nullptr;
    // Templates name the text by its path below this object; empty: this object.
    void SetSpeedTextPath(const std::string& path) { speedPath_ = path; }
    bool showing() const { return m_ShowText; }

protected:
    void OnFirstRun() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    void OnShowUpdateText(EventArg);
    void OnShowMoveProgress(EventArg);

    bool m_ShowText = false;
    float m_UpdateSpeedInterval = 0;
    std::string speedPath_;
    bool listening_ = false;
};

} // namespace halvor
