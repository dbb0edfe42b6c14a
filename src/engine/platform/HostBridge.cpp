/*
 * Holds the one installed host of the process behind a mutex and leads calls and messages through
 * it. A HostClass keeps the host it was opened with for its whole life, while a call on a
 * HostObject asks for the current host each time. Messages travel the other way, queued for the
 * main thread and resolved to a scene object on delivery.
 */
#include "engine/platform/HostBridge.h"

#include <atomic>
#include <mutex>

#include "engine/scene/MainThread.h"
#include "engine/scene/SceneObject.h"

namespace engine {
namespace {

struct BridgeState {
    std::mutex mutex;
    std::shared_ptr<IHost> host;
};

// Built on first use, so a host can be installed even during static initialisation.
BridgeState& State() {
    static BridgeState state;
    return state;
}

std::atomic<std::size_t> g_released{0};

} // namespace

HostClass::HostClass(std::string className) : name_(std::move(className)), host_(HostBridge::Host()) {
    // A missing host and an unknown class give the same error, so callers handle both alike.
    if (!host_ || !host_->HasClass(name_)) throw HostError("java.lang.ClassNotFoundException: " + name_);
}

// Does not run when the constructor threw, so failed openings are not counted.
HostClass::~HostClass() { ++g_released; }

HostObject HostClass::GetStaticObject(const std::string& field) const {
    return HostObject(HostValueAs<HostObjectRef>(host_->GetStatic(name_, field), name_ + "." + field));
}

void HostBridge::Install(std::shared_ptr<IHost> host) {
    std::lock_guard lock(State().mutex);
    State().host = std::move(host);
}

void HostBridge::Uninstall() { Install(nullptr); }

std::shared_ptr<IHost> HostBridge::Host() {
    std::lock_guard lock(State().mutex);
    // Returns a shared copy, which keeps the host alive for the caller even if it is uninstalled
    // meanwhile.
    return State().host;
}

void HostBridge::PostMessage(std::string objectName, std::string method, std::string message) {
    MainThread::Post([objectName = std::move(objectName), method = std::move(method), message = std::move(message)] {
        // Looked up at delivery, not when posted: a message whose object does not exist by then is
        // dropped silently.
        if (SceneObject* target = SceneObject::Find(objectName)) target->SendMessage(method, message);
    });
}

HostObjectRef IHost::NewObject(const std::string& className, const std::vector<HostValue>&) {
    // The default for hosts that do not override it: creating an object fails.
    throw HostError("java.lang.InstantiationException: " + className);
}

void HostBridge::BeginFrame(std::int64_t frame) {
    if (auto host = Host()) host->OnFrame(frame);
}

std::size_t HostBridge::ReleasedClassHandles() { return g_released; }

namespace detail {

HostValue CallStaticOn(IHost& host, const std::string& cls, const std::string& method, std::vector<HostValue> args) {
    return host.CallStatic(cls, method, args);
}

HostValue CallOn(const HostObjectRef& object, const std::string& method, std::vector<HostValue> args) {
    auto host = HostBridge::Host();
    if (!host) throw HostError("no host for " + object.className);
    return host->Call(object, method, args);
}

} // namespace detail
} // namespace engine
