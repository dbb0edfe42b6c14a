/*
 * Queues web requests and routes each result back. The AddWebRequest and AddWebTextureRequest
 * overloads wrap the handler in an info record and end in AddTask, which builds the task, gives
 * the pool a bare pointer and keeps the owning one in m_Tasks. OnFrame drives the pool, whose
 * agents report through the delegates bound in AddWebRequestAgentHelper. The type of the record
 * then decides the way back: a direct call for WWWFormInfo, an event for TextureFormInfo. Tasks
 * must leave the pool before m_Tasks frees them.
 */
#include "framework/WebRequestComponent.h"

#include <algorithm>

#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "framework/EventComponent.h"
#include "framework/GameEntry.h"
#include "framework/GameFrameworkException.h"
#include "framework/PlatformWebRequestAgentHelper.h"
#include "framework/WebRequestEventArgs.h"
#include "hotupdate/index/Utf8Text.h"

namespace halvor::OrinFramework {
namespace {

// Also the number of requests that can run at once, as an agent runs one task at a time: with
// three busy, a fourth waits unless more helpers were added.
constexpr int HelperCount = 3;

} // namespace

// Covers a component destroyed without OnDestroy; after OnDestroy the m_ShutDown flag makes this
// call do nothing.
WebRequestComponent::~WebRequestComponent() { ShutDown(); }

void WebRequestComponent::OnCreate() {
    OrinComponent::OnCreate();
    // Replaces a time-out set before creation.
    m_Timeout = 30;
}

// Until this has run, AddTask refuses requests with an exception, unless a helper was added by
// hand. Such helpers come on top of the ones made here.
void WebRequestComponent::OnFirstRun() {
    if (!m_InstanceRoot) {
        engine::SceneObject* root = engine::SceneObject::Create("Web Request Agent Instances", transform());
        m_InstanceRoot = root->transform();
    }
    for (int i = 0; i < HelperCount; ++i) {
        engine::SceneObject* node =
            engine::SceneObject::Create("Web Request Agent Helper - " + std::to_string(i), m_InstanceRoot);
        AddWebRequestAgentHelper(node->AddComponent<PlatformWebRequestAgentHelper>());
    }
}

void WebRequestComponent::OnFrame() {
    m_TaskPool.Update(engine::Time::deltaTime(), engine::Time::unscaledDeltaTime());
    // Comes after the update, so that requests which ended in it can be dropped in the same frame.
    m_TaskPool.DropFinished(m_Tasks);
}

// The helpers live on child nodes, which are torn down first but freed later: the agents let go of
// them here, while they still exist.
void WebRequestComponent::OnDestroy() { ShutDown(); }

void WebRequestComponent::ShutDown() {
    if (m_ShutDown) return;
    m_ShutDown = true;
    // The pool goes first: it holds bare pointers to the tasks that the next line destroys.
    m_TaskPool.Shutdown();
    m_Tasks.clear();
}

// The delegates are bound before the agent moves into the pool, because the local pointer is empty
// afterwards. They hold this component's address, and the pool that owns the agents is its member.
void WebRequestComponent::AddWebRequestAgentHelper(IWebRequestAgentHelper* helper) {
    auto agent = std::make_unique<WebRequestAgent>(helper);
    using Self = WebRequestComponent;
    agent->WebRequestAgentStart = engine::Delegate<void(WebRequestAgent*)>::Bind<&Self::OnWebRequestAgentStart>(this);
    agent->WebRequestAgentSuccess = engine::Delegate<void(
        WebRequestAgent*, const std::vector<std::uint8_t>&)>::Bind<&Self::OnWebRequestAgentSuccess>(this);
    agent->WebRequestAgentFailure =
        engine::Delegate<void(WebRequestAgent*, const std::string&)>::Bind<&Self::OnWebRequestAgentFailure>(this);
    m_TaskPool.AddAgent(std::move(agent));
}

int WebRequestComponent::AddWebRequest(const std::string& webRequestUri, const WebRequestHandler& handler) {
    return AddWebRequest(webRequestUri, std::nullopt, nullptr, DefaultPriority, {}, handler);
}

int WebRequestComponent::AddWebRequest(const std::string& webRequestUri, const std::string& postData,
                                       const WebRequestHandler& handler, std::size_t maxResponseBytes) {
    // The text becomes a raw body byte for byte. An empty string still makes a body that is
    // present but has no bytes, unlike the nullopt of a plain request.
    WWWFormInfo* info = WWWFormInfo::Create(nullptr, handler, {});
    // Set on the record before the task is queued, so the limit is in place when the request
    // starts.
    info->m_MaxResponseBytes = maxResponseBytes;
    return AddTask(webRequestUri, std::vector<std::uint8_t>(postData.begin(), postData.end()), info);
}

int WebRequestComponent::AddWebRequest(const std::string& webRequestUri, const PostData& postData, const Form& wwwForm,
                                       int /*priority*/, std::any userData, const WebRequestHandler& handler) {
    // The form travels in the record and the raw body in the task.
    WWWFormInfo* info = WWWFormInfo::Create(wwwForm, handler, std::move(userData));
    return AddTask(webRequestUri, postData, info);
}

int WebRequestComponent::AddWebTextureRequest(const std::string& webRequestUri,
                                              const WebTextureRequestHandler& handler) {
    return AddWebTextureRequest(webRequestUri, std::nullopt, nullptr, DefaultPriority, {}, handler);
}

int WebRequestComponent::AddWebTextureRequest(const std::string& webRequestUri, const PostData& postData,
                                              const Form& wwwForm, int /*priority*/, std::any userData,
                                              const WebTextureRequestHandler& handler) {
    // Choosing this record type is what makes it a texture request: the result methods test for it
    // with dynamic_cast.
    TextureFormInfo* info = TextureFormInfo::Create(wwwForm, handler, std::move(userData));
    return AddTask(webRequestUri, postData, info);
}

// Takes over info. Both refusals release it before they throw, since no task exists yet to own it;
// once built, the task releases it in its destructor.
int WebRequestComponent::AddTask(const std::string& webRequestUri, const PostData& postData, IReference* info) {
    if (webRequestUri.empty()) {
        ReferencePool::Release(info);
        throw GameFrameworkException("Web request uri is invalid.");
    }
    if (TotalAgentCount() <= 0) {
        ReferencePool::Release(info);
        throw GameFrameworkException("You must add web request agent first.");
    }
    auto task = std::make_unique<WebRequestTask>(webRequestUri, postData, m_Timeout, info);
    const int serialId = task->SerialId();
    // The pointer stays good after the move below, which hands over ownership but leaves the task
    // where it is.
    m_TaskPool.AddTask(task.get());
    m_Tasks.push_back(std::move(task));
    return serialId;
}

bool WebRequestComponent::RemoveWebRequest(int serialId) {
    // An unknown serial id ends here with the list untouched. Otherwise the pool has let go of the
    // task before the next line destroys it and its record.
    if (!m_TaskPool.RemoveTask(serialId)) return false;
    std::erase_if(m_Tasks, [serialId](const auto& task) { return task->SerialId() == serialId; });
    return true;
}

void WebRequestComponent::RemoveAllWebRequests() {
    m_TaskPool.RemoveAllTasks();
    m_Tasks.clear();
}

bool WebRequestComponent::HasPendingWebRequests() const {
    // Done has to be tested, because a finished task stays in m_Tasks until OnFrame drops it.
    return std::any_of(m_Tasks.begin(), m_Tasks.end(), [](const auto& task) { return !task->Done(); });
}

void WebRequestComponent::OnWebRequestAgentStart(WebRequestAgent*) {}

// Runs from the agent's success delegate while the agent still has its task. Once a plain handler
// has returned, nothing here may read the task or record again.
void WebRequestComponent::OnWebRequestAgentSuccess(WebRequestAgent* agent,
                                                   const std::vector<std::uint8_t>& webResponseBytes) {
    const WebRequestTask& task = *agent->Task();
    IReference* record = task.UserData();
    if (auto* info = dynamic_cast<WWWFormInfo*>(record)) {
        // A copy: the handler may remove its own request, and with it the record.
        if (WebRequestHandler handler = info->m_Handler)
            handler(true,
                    ToValidUtf8({reinterpret_cast<const char*>(webResponseBytes.data()), webResponseBytes.size()}));
    } else if (auto* texture = dynamic_cast<TextureFormInfo*>(record)) {
        // The bytes go out undecoded, and listeners tell requests apart by serial id. Without an
        // event component the result is not delivered.
        if (EventComponent* events = GameEntry::Event())
            events->Fire(this,
                         WebRequestSuccessEventArgs::Create(task.SerialId(), task.WebRequestUri(), webResponseBytes,
                                                            texture->m_UserData, texture->m_Handler));
    }
}

// Mirrors the success path: a plain handler gets false with the error text in place of the answer,
// while the texture event carries the user data but not the handler.
void WebRequestComponent::OnWebRequestAgentFailure(WebRequestAgent* agent, const std::string& errorMessage) {
    const WebRequestTask& task = *agent->Task();
    IReference* record = task.UserData();
    if (auto* info = dynamic_cast<WWWFormInfo*>(record)) {
        if (WebRequestHandler handler = info->m_Handler) handler(false, errorMessage);
    } else if (auto* texture = dynamic_cast<TextureFormInfo*>(record)) {
        if (EventComponent* events = GameEntry::Event())
            events->Fire(this, WebRequestFailureEventArgs::Create(task.SerialId(), task.WebRequestUri(), errorMessage,
                                                                  texture->m_UserData));
    }
}

} // namespace halvor::OrinFramework
