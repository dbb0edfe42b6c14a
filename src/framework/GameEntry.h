// The registry through which shell code and scripts reach the one instance of each framework component.
// Lookups match the exact runtime type: a derived type is a different component.
#pragma once
#include <list>
#include <typeinfo>

namespace halvor::OrinFramework {

class OrinComponent;
class ResourceLoadComponent;
class EntityComponent;
class ObjectPoolComponent;
class DownloadComponent;
class WebRequestComponent;
class TimerComponent;
class EventComponent;
class WebTextureComponent;

class GameEntry {
public:
    GameEntry() = delete;

    // The typed accessors; each is none until a component of exactly that type has come alive.
    static ResourceLoadComponent* ResourceLoad() { return s_ResourceLoad; }
    static EntityComponent* Entity() { return s_Entity; }
    static ObjectPoolComponent* ObjectPool() { return s_ObjectPool; }
    static DownloadComponent* Download() { return s_Download; }
    static WebRequestComponent* WebRequest() { return s_WebRequest; }
    static TimerComponent* Timer() { return s_Timer; }
    static EventComponent* Event() { return s_Event; }
    static WebTextureComponent* WebTexture() { return s_WebTexture; }

    // Every registered component in order of registration.
    static const std::list<OrinComponent*>& SFrameworkComponents();

    // Appends the component unless it is none or one of exactly its type is already registered.
    static void RegisterComponent(OrinComponent* component);
    // Re-resolves the eight accessors.
    static void InitComponents();
    static OrinComponent* GetComponent(const std::type_info& type);
    template <class T> static T* GetComponent() { return static_cast<T*>(GetComponent(typeid(T))); }
    // ShutDown() on every component, from the last registered to the first.
    static void Shutdown();

private:
    friend class OrinComponent;
    // A destroyed component leaves the registry, so no accessor ever points at a dead object.
    static void UnregisterComponent(OrinComponent* component);

    static inline ResourceLoadComponent* s_ResourceLoad = nullptr;
    static inline EntityComponent* s_Entity = nullptr;
    static inline ObjectPoolComponent* s_ObjectPool = nullptr;
    static inline DownloadComponent* s_Download = nullptr;
    static inline WebRequestComponent* s_WebRequest = nullptr;
    static inline TimerComponent* s_Timer = nullptr;
    static inline EventComponent* s_Event = nullptr;
    static inline WebTextureComponent* s_WebTexture = nullptr;
};

} // namespace halvor::OrinFramework
