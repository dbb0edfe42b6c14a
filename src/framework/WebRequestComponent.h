// The web request component: GETs and POSTs run by a pool of agents (three once it has first run),
// each with a time-out. A plain request calls its requester back with (success, text); a texture
// request fires a success or failure event through the event component.
#pragma once
#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/io/WWWForm.h"
#include "framework/IWebRequestAgentHelper.h"
#include "framework/OrinComponent.h"
#include "framework/TaskPool.h"
#include "framework/WWWFormInfo.h"
#include "framework/WebRequestAgent.h"
#include "framework/WebRequestTask.h"

namespace engine {
class Transform;
}

namespace halvor::OrinFramework {

class WebRequestComponent : public OrinComponent {
public:
    static constexpr int DefaultPriority = 0;
    using PostData = std::optional<std::vector<std::uint8_t>>;
    using Form = std::shared_ptr<engine::WWWForm>;

    ~WebRequestComponent() override;

    // Serial ids of the new requests. Errors "Web request uri is invalid." and "You must add web request
    // agent first.". The priority is not used: requests start in the order added.
    int AddWebRequest(const std::string& webRequestUri, const WebRequestHandler& handler);
    // maxResponseBytes: a longer answer fails the request (0: no bound).
    int AddWebRequest(const std::string& webRequestUri, const std::string& postData, const WebRequestHandler& handler,
                      std::size_t maxResponseBytes = 0);
    int AddWebRequest(const std::string& webRequestUri, const PostData& postData, const Form& wwwForm, int priority,
                      std::any userData, const WebRequestHandler& handler);
    int AddWebTextureRequest(const std::string& webRequestUri, const WebTextureRequestHandler& handler);
    int AddWebTextureRequest(const std::string& webRequestUri, const PostData& postData, const Form& wwwForm,
                             int priority, std::any userData, const WebTextureRequestHandler& handler);
    // True when a waiting or running request was removed; its callback is never called.
    bool RemoveWebRequest(int serialId);
    void RemoveAllWebRequests();
    int TotalAgentCount() const { return m_TaskPool.TotalAgentCount(); }
    // One more agent, driving that helper (which the caller keeps alive).
    void AddWebRequestAgentHelper(IWebRequestAgentHelper* helper);
    void ShutDown() override;

    float Timeout() const { return m_Timeout; }
    // For the requests added from now on.
    void SetTimeout(float seconds) { m_Timeout = seconds; }
    // The scene node that holds the helpers; set before the component first runs to choose it.
    void SetInstanceRoot(engine::Transform* root) { m_InstanceRoot = root; }
    // Requests not finished yet, waiting or running.
    bool HasPendingWebRequests() const;
    int WorkingAgentCount() const { return m_TaskPool.WorkingAgentCount(); }
    int WaitingTaskCount() const { return m_TaskPool.WaitingTaskCount(); }

protected:
    void OnCreate() override;
    void OnFirstRun() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    int AddTask(const std::string& webRequestUri, const PostData& postData, IReference* info);
    void OnWebRequestAgentStart(WebRequestAgent* agent);
    void OnWebRequestAgentSuccess(WebRequestAgent* agent, const std::vector<std::uint8_t>& webResponseBytes);
    void OnWebRequestAgentFailure(WebRequestAgent* agent, const std::string& errorMessage);

    TaskPool<WebRequestTask> m_TaskPool;
    float m_Timeout = 30;
    engine::Transform* m_InstanceRoot = nullptr;
    std::vector<std::unique_ptr<WebRequestTask>> m_Tasks;
    bool m_ShutDown = false;
};

} // namespace halvor::OrinFramework
