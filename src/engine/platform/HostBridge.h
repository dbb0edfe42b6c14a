// Calls into the Android host application by class and method name, and messages from the host to a
// named scene object. On a desktop no host is installed, so opening a class fails with an error;
// tests and the simulated Android install a host of their own.
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace engine {

// An object the host handed out (an instance of one of its classes).
struct HostObjectRef {
    std::string className;
    std::int64_t id = 0;
    friend bool operator==(const HostObjectRef&, const HostObjectRef&) = default;
};

using HostValue =
    std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, double, std::string, HostObjectRef>;

// The host side; every call may throw to report a failure on the host's side.
class IHost {
public:
    virtual ~IHost() = default;
    virtual bool HasClass(const std::string& className) = 0;
    virtual HostValue CallStatic(const std::string& className, const std::string& method,
                                 const std::vector<HostValue>& args) = 0;
    virtual HostValue GetStatic(const std::string& className, const std::string& field) = 0;
    virtual HostValue Call(const HostObjectRef& object, const std::string& method,
                           const std::vector<HostValue>& args) = 0;
    // A new instance of a class (its constructor with these arguments).
    virtual HostObjectRef NewObject(const std::string& className, const std::vector<HostValue>& args);
    // Called on the main thread at the start of every frame (HostBridge::BeginFrame).
    virtual void OnFrame(std::int64_t /*frame*/) {}
};

class HostError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

template <class T> T HostValueAs(const HostValue& value, const std::string& what) {
    if (auto* v = std::get_if<T>(&value)) return *v;
    if constexpr (std::is_same_v<T, std::string>)
        if (std::holds_alternative<std::monostate>(value)) return {};
    throw HostError("unexpected result type from " + what);
}

class HostObject {
public:
    explicit HostObject(HostObjectRef ref) : ref_(std::move(ref)) {}
    const HostObjectRef& ref() const { return ref_; }

    template <class R = void, class... Args> R Call(const std::string& method, Args&&... args) const;

private:
    HostObjectRef ref_;
};

// A class handle; construction fails with HostError when the class cannot be found.
class HostClass {
public:
    explicit HostClass(std::string className);
    ~HostClass(); // releases the handle
    HostClass(const HostClass&) = delete;
    HostClass& operator=(const HostClass&) = delete;

    const std::string& name() const { return name_; }
    template <class R = void, class... Args> R CallStatic(const std::string& method, Args&&... args) const;
    HostObject GetStaticObject(const std::string& field) const;
    // A static field as the host answers it (nothing when it is null).
    HostValue GetStatic(const std::string& field) const { return host_->GetStatic(name_, field); }
    // A new instance of this class; failures throw HostError.
    template <class... Args> HostObject New(Args&&... args) const {
        return HostObject(host_->NewObject(name_, {HostValue(std::forward<Args>(args))...}));
    }

private:
    std::string name_;
    std::shared_ptr<IHost> host_;
};

class HostBridge {
public:
    // The host class of the engine's player; its static field "currentActivity" is the running activity.
    static constexpr const char* PlayerClassName = "com.halvor.engine.HalvorPlayer";

    static void Install(std::shared_ptr<IHost> host);
    static void Uninstall();
    static std::shared_ptr<IHost> Host();

    // Host -> shell: from any thread, delivered to the named scene object's behaviours
    // (SceneObject::SendMessage) on the main thread at the start of the next frame (through
    // MainThread; a message while no player runs is dropped).
    static void PostMessage(std::string objectName, std::string method, std::string message);
    // Main thread, at the start of a frame before the main-thread queue drains: a host that answers
    // later (a simulated one) posts the messages due in this frame.
    static void BeginFrame(std::int64_t frame);
    static std::size_t ReleasedClassHandles(); // count of released class handles, for tests
};

namespace detail {
HostValue CallStaticOn(IHost& host, const std::string& cls, const std::string& method, std::vector<HostValue> args);
HostValue CallOn(const HostObjectRef& object, const std::string& method, std::vector<HostValue> args);
template <class R> R Convert(const HostValue& value, const std::string& what) {
    if constexpr (std::is_void_v<R>) {
        (void)value;
        (void)what;
    } else if constexpr (std::is_same_v<R, HostValue>) {
        return value;
    } else {
        return HostValueAs<R>(value, what);
    }
}
} // namespace detail

template <class R, class... Args> R HostClass::CallStatic(const std::string& method, Args&&... args) const {
    HostValue result = detail::CallStaticOn(*host_, name_, method, {HostValue(std::forward<Args>(args))...});
    return detail::Convert<R>(result, name_ + "." + method);
}

template <class R, class... Args> R HostObject::Call(const std::string& method, Args&&... args) const {
    HostValue result = detail::CallOn(ref_, method, {HostValue(std::forward<Args>(args))...});
    return detail::Convert<R>(result, ref_.className + "." + method);
}

} // namespace engine
