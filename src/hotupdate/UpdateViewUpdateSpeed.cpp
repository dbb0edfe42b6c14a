/*
 * Writes the current download speed to a text at intervals while downloading. OnFirstRun finds the
 * text and adds two listeners, whose events switch m_ShowText on and off; OnFrame adds up frame
 * time only while it is on.
 */
#include "hotupdate/UpdateViewUpdateSpeed.h"

#include "app/EventManager.h"
#include "app/Events.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/uikit/Text.h"
#include "hotupdate/UpdateView.h"

namespace halvor {

void UpdateViewUpdateSpeed::OnFirstRun() {
    // A text assigned beforehand wins over the template's path.
    if (!m_SpeedText) {
        engine::Transform* t = speedPath_.empty() ? transform() : transform()->Find(speedPath_);
        if (t) m_SpeedText = t->sceneObject()->GetComponent<engine::ui::Text>();
    }
    auto& events = EventManager::Shared();
    events.AddListener(Events::ShowUpdateText, EventHandler::Bind<&UpdateViewUpdateSpeed::OnShowUpdateText>(this));
    events.AddListener(Events::ShowMoveProgress, EventHandler::Bind<&UpdateViewUpdateSpeed::OnShowMoveProgress>(this));
    listening_ = true;
}

void UpdateViewUpdateSpeed::OnDestroy() {
    // Without a first run no listener was added, so there is none to remove.
    if (!listening_) return;
    auto& events = EventManager::Shared();
    events.RemoveListener(Events::ShowUpdateText, EventHandler::Bind<&UpdateViewUpdateSpeed::OnShowUpdateText>(this));
    events.RemoveListener(Events::ShowMoveProgress,
                          EventHandler::Bind<&UpdateViewUpdateSpeed::OnShowMoveProgress>(this));
}

void UpdateViewUpdateSpeed::OnShowUpdateText(EventArg) { m_ShowText = true; }
void UpdateViewUpdateSpeed::OnShowMoveProgress(EventArg) { m_ShowText = false; }

void UpdateViewUpdateSpeed::OnFrame() {
    if (!m_ShowText) return;
    // With frames of 0.4 s the third reaches 1.2 and writes; the sum then restarts at 0, dropping
    // the excess.
    m_UpdateSpeedInterval += engine::Time::deltaTime();
    if (m_UpdateSpeedInterval <= 1.0f) return;
    m_UpdateSpeedInterval = 0;
    if (m_SpeedText) m_SpeedText->SetText(UpdateView::GetLengthString(UpdateView::CurrentDownloadSpeed()) + "/s");
}

} // namespace halvor
