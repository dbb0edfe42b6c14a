// The script host as the shell sees it: start and stop of the script runtime, the edition's script
// search path, and memory diagnostics for development builds.
#pragma once
#include <string>

namespace halvor {

class IScriptMgr {
public:
    virtual ~IScriptMgr() = default;
    virtual void DoFile(const std::string& filename) = 0;
    virtual void StartScriptEngine() = 0;
    virtual void StopScriptEngine() = 0;
    virtual void Reload() = 0;
    virtual void Destroy() = 0;
    virtual void AttachProfiler() = 0;
    virtual void DetachProfiler() = 0;
    virtual void DoGlobalFun(const std::string& functionName) = 0;
    virtual void DoGlobalFunOneParam(const std::string& functionName, const std::string& param1) = 0;
    // Switches the edition's script folder after AppMgr::IsMorva changed.
    virtual void ChangeLuaSearchPath() = 0;
    virtual void GC() = 0;
    virtual void PrintLua() = 0;
    virtual void RecordLua(bool isBefore) = 0;
    virtual void CompareLua() = 0;
    virtual void StartTestScriptEngine() = 0;
};

} // namespace halvor
