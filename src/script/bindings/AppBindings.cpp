// The application shell: root behaviour, constants and the script utilities. AppMgr, which sits above
// the script host, binds itself (app/AppMgrBindings).
#include <chrono>

#include "app/AppBehaviour.h"
#include "app/AppConst.h"
#include "app/Calendar.h"
#include "app/DateUtils.h"
#include "app/EventData.h"
#include "app/Events.h"
#include "app/IEventMgr.h"
#include "app/FixedMath.h"
#include "app/IdUtils.h"
#include "app/MathUtils.h"
#include "app/RandomHelper.h"
#include "app/ToolsUtil.h"
#include "engine/scene/SceneObject.h"
#include "script/LuaRoutine.h"
#include "script/binding/Class.h"
#include "script/bindings/Bindings.h"

namespace halvor {
namespace {

// Scripts see date-times as seconds since 1970-01-01 (a number), like the stamps.
double ToSeconds(DateUtils::DateTime t) { return std::chrono::duration<double>(t.time_since_epoch()).count(); }
// Inverse of ToSeconds. The explicit duration_cast is needed because floating seconds do not
// convert implicitly to a duration with an integral tick count; with such ticks the fraction below
// one tick is cut toward zero. With millisecond ticks, for instance, 1.5 becomes 1500. The
// argument must be finite and within the range of the tick type.
DateUtils::DateTime FromSeconds(double seconds) {
    return DateUtils::DateTime(
        std::chrono::duration_cast<DateUtils::DateTime::duration>(std::chrono::duration<double>(seconds)));
}

// Exposes the root behaviour as static functions and properties, so scripts call them without
// holding an instance. The strings are the names scripts use and are independent of the C++
// members: renaming a member is harmless to scripts, changing a string is not.
void BindLifecycle(lua_State* L) {
    // Registered without members: scripts receive a handle from StartCorotuneGlobal and can pass
    // it back to StopCorotuneGlobal. The registration still matters for the API reference, where
    // LuaTypeName writes "any" for a class that has no name.
    lua::Class<engine::RoutineHandle>(L, "RoutineHandle");
    lua::Class<RenderPipelineAsset>(L, "RenderPipelineAsset");
    // Instance has a getter but no setter, so scripts can read the root behaviour through it and
    // are given no way to replace it here.
    lua::Class<AppBehaviour>(L, "AppBehaviour")
        .Base<engine::Behaviour>()
        .StaticProperty("Instance", &AppBehaviour::Instance)
        .StaticMethod("AddEscapeKeyDownListener", &AppBehaviour::AddEscapeKeyDownListener)
        .StaticMethod("RemoveEscapeKeyDownListener", &AppBehaviour::RemoveEscapeKeyDownListener)
        .StaticMethod("AddQuitAppListener", &AppBehaviour::AddQuitAppListener)
        .StaticMethod("RemoveQuitAppListener", &AppBehaviour::RemoveQuitAppListener)
        .StaticMethod("AddAppPauseListener", &AppBehaviour::AddAppPauseListener)
        .StaticMethod("RemoveAppPauseListenerr", &AppBehaviour::RemoveAppPauseListenerr)
        .StaticMethod("AddAppFocusListener", &AppBehaviour::AddAppFocusListener)
        .StaticMethod("RemoveAppFocusListener", &AppBehaviour::RemoveAppFocusListener)
        .StaticMethod("BindUpdateAction", &AppBehaviour::BindUpdateAction)
        .StaticMethod("UnbindUpdateAction", &AppBehaviour::UnbindUpdateAction)
        // A script's routine is a function run as a coroutine; nil when no root behaviour lives.
        .StaticMethod("StartCorotuneGlobal",
                      [](lua::FunctionRef routine) -> std::optional<engine::RoutineHandle> {
                          // LuaRoutine takes over the function reference; routine is moved from
                          // and must not be used after this line.
                          auto handle = AppBehaviour::StartCorotuneGlobal(LuaRoutine(std::move(routine)));
                          // A result that tests false turns into an empty optional, so a script
                          // checks for nil and not for a dead handle. In the API reference the
                          // optional shows as the handle's type name followed by "?".
                          if (!handle) return std::nullopt;
                          return handle;
                      })
        .StaticMethod("StopCorotuneGlobal",
                      [](std::optional<engine::RoutineHandle> handle) {
                          // Accepting an optional lets a script pass on whatever
                          // StartCorotuneGlobal returned, nil included; nil simply does nothing.
                          if (handle) AppBehaviour::StopCorotuneGlobal(*handle);
                      })
        .StaticMethod("GetRenderPipelineAsset", &AppBehaviour::GetRenderPipelineAsset)
        .StaticMethod("SetCoverScene", &AppBehaviour::SetCoverScene);
}

// The application event manager, its records and the fixed event ids. Handlers are Lua functions; a
// record reaches them as its own class (MsgEvent, ProgressEvent, ...).
void BindEvents(lua_State* L) {
    // The ids are passed as values while binding, not as accessors. A new id in Events therefore
    // stays unknown to scripts until it gets a line here, and the string should match the C++ name
    // so that both sides can be searched together.
    lua::StaticClass(L, "Events")
        .Constant("ExtractStart", Events::ExtractStart)
        .Constant("ExtractProgress", Events::ExtractProgress)
        .Constant("ExtractFinish", Events::ExtractFinish)
        .Constant("UpdateStart", Events::UpdateStart)
        .Constant("UpdateProgress", Events::UpdateProgress)
        .Constant("DownloadProgress", Events::DownloadProgress)
        .Constant("UpdateSuccess", Events::UpdateSuccess)
        .Constant("StartApp", Events::StartApp)
        .Constant("UpdateFail", Events::UpdateFail)
        .Constant("StartUpdateProcess", Events::StartUpdateProcess)
        .Constant("ApplicationQuit", Events::ApplicationQuit)
        .Constant("DoScript", Events::DoScript)
        .Constant("NetNotConnect", Events::NetNotConnect)
        .Constant("NotInWifi", Events::NotInWifi)
        .Constant("UpdateWithoutWifi", Events::UpdateWithoutWifi)
        .Constant("RetryUpdate", Events::RetryUpdate)
        .Constant("DickFull", Events::DickFull)
        .Constant("ResourceMgrInited", Events::ResourceMgrInited)
        .Constant("GameInited", Events::GameInited)
        .Constant("AssetManifestError", Events::AssetManifestError)
        .Constant("GetHotfixUrlFail", Events::GetHotfixUrlFail)
        .Constant("ReGetHotfixUrl", Events::ReGetHotfixUrl)
        .Constant("HotfixCheckFail", Events::HotfixCheckFail)
        .Constant("ShowUpdateText", Events::ShowUpdateText)
        .Constant("ShowDownloadProgress", Events::ShowDownloadProgress)
        .Constant("ShowMoveProgress", Events::ShowMoveProgress)
        .Constant("HotfixDownloadFail", Events::HotfixDownloadFail)
        .Constant("DownloadFailByNoNetwork", Events::DownloadFailByNoNetwork)
        .Constant("DownloadFailByThreeTimes", Events::DownloadFailByThreeTimes)
        .Constant("DownloadSpeedUpdate", Events::DownloadSpeedUpdate);
    // Root of the event records. The derived records below name it as their base, directly or
    // through EventData, so its four methods are listed once. No constructor is bound for it or
    // for EventData: scripts build one of the concrete records.
    lua::Class<IEventData>(L, "IEventData")
        .Method("DeepCopy", &IEventData::DeepCopy)
        .Method("GetEventType", &IEventData::GetEventType)
        .Method("GetTimeStamp", &IEventData::GetTimeStamp)
        .Method("GetEventName", &IEventData::GetEventName);
    lua::Class<EventData>(L, "EventData").Base<IEventData>();
    // Adds no members of its own, just construction from one unsigned 32-bit argument.
    lua::Class<SimpleEventData>(L, "SimpleEventData").Base<EventData>().Constructor<std::uint32_t>();
    // Built from a text and an unsigned number, in that order. Msg goes through a lambda whose
    // deduced return type drops any reference, so the getter yields a value and not a reference to
    // the record's member. Without a setter, the text is fixed from the script's side once the
    // record is built.
    lua::Class<MsgEvent>(L, "MsgEvent")
        .Base<EventData>()
        .Constructor<std::string, std::uint32_t>()
        .Property("Msg", [](const MsgEvent& e) { return e.Msg(); });
    // Takes two signed counts and then an unsigned number. CurCnt and TotalCnt are read-only to
    // scripts, so reporting new progress means building a new record.
    lua::Class<ProgressEvent>(L, "ProgressEvent")
        .Base<EventData>()
        .Constructor<std::int32_t, std::int32_t, std::uint32_t>()
        .Property("CurCnt", &ProgressEvent::CurCnt)
        .Property("TotalCnt", &ProgressEvent::TotalCnt);
    // Bound on the interface, without a constructor: scripts work with a manager given to them,
    // whichever class implements it. The member pointers are passed directly, so a changed
    // signature in IEventMgr changes what scripts must pass without any edit here.
    lua::Class<IEventMgr>(L, "IEventMgr")
        .Method("AddListener", &IEventMgr::AddListener)
        .Method("RemoveListener", &IEventMgr::RemoveListener)
        .Method("TriggerEvent", &IEventMgr::TriggerEvent)
        .Method("QueueEvent", &IEventMgr::QueueEvent)
        .Method("QueueSimpleEvent", &IEventMgr::QueueSimpleEvent)
        .Method("AbortEvent", &IEventMgr::AbortEvent)
        .Method("Update", &IEventMgr::Update);
}

// Splits date handling in two: Calendar holds stateless functions, while DatePicker is an object
// that a script creates and moves around.
void BindCalendar(lua_State* L) {
    lua::StaticClass(L, "Calendar")
        .StaticMethod("IsLeapYear", &Calendar::IsLeapYear)
        .StaticMethod("DaysInMonth", &Calendar::DaysInMonth)
        .StaticMethod("DayOfWeek", &Calendar::DayOfWeek)
        .StaticMethod("MonthGrid", &Calendar::MonthGrid);
    // Created from three ints. Year, Month and Day have getters only; a script changes the date
    // through SetDate, AddDays or AddMonths and cannot assign a single part on its own.
    lua::Class<DatePicker>(L, "DatePicker")
        .Constructor<int, int, int>()
        .Property("Year", &DatePicker::Year)
        .Property("Month", &DatePicker::Month)
        .Property("Day", &DatePicker::Day)
        .Method("SetDate", &DatePicker::SetDate)
        .Method("AddDays", &DatePicker::AddDays)
        .Method("AddMonths", &DatePicker::AddMonths)
        .Method("ToUnixStamp", &DatePicker::ToUnixStamp);
}

// Read-write property whose script name equals the C++ name. HALVOR_RW(HotFixUrl) becomes
// .StaticProperty("HotFixUrl", &AppConst::HotFixUrl, &AppConst::SetHotFixUrl), so AppConst must
// have both functions or the line does not compile. The leading dot means it can only continue a
// call chain.
#define HALVOR_RW(name) .StaticProperty(#name, &AppConst::name, &AppConst::Set##name)
// The same for a property that scripts know by another name. HALVOR_RW_AS("PrefabPath",
// OnlinePrefabPath) gives scripts PrefabPath, backed by OnlinePrefabPath and SetOnlinePrefabPath.
#define HALVOR_RW_AS(scriptName, name) .StaticProperty(scriptName, &AppConst::name, &AppConst::Set##name)

// Fills two script tables: AppConst, where many entries can be written, and LuaConst, where none
// can.
void BindConstants(lua_State* L) {
    // Three kinds of entry share this chain. Constant hands over a value, a StaticProperty with
    // one function can only be read, and one with two functions can also be set. StepInfoUrl,
    // DataPath, AppContentPath and NoHotFix belong to the second kind; giving them a setter would
    // let scripts change them.
    lua::StaticClass(L, "AppConst")
        .Constant("DllVersion", AppConst::DllVersion)
        .Constant("AppName", AppConst::AppName)
        .Constant("AssetBundleFolderName", AppConst::AssetBundleFolderName)
        .Constant("LuaBundleFolderName", AppConst::LuaBundleFolderName)
        .Constant("ManifestAssetName", AppConst::ManifestAssetName)
        .Constant("AppPrefix", AppConst::AppPrefix)
        .Constant("ShareBundlePrefix", AppConst::ShareBundlePrefix)
        .Constant("AssetBundle_ExtName", AppConst::AssetBundle_ExtName)
        .Constant("StreamDir", AppConst::StreamDir)
        .Constant("EditorMenuPathName", AppConst::EditorMenuPathName)
        .StaticProperty("StepInfoUrl", &AppConst::StepInfoUrl) HALVOR_RW(HotFixUrl) HALVOR_RW(WebInfoUrl)
            HALVOR_RW(UpdateMode) HALVOR_RW(LuaBundleMode) HALVOR_RW(ShaderBundleName) HALVOR_RW(AssetBundlePath)
                HALVOR_RW(LuaBundlePath) HALVOR_RW(AssetManifestFile) HALVOR_RW(StreamingBundlePath) HALVOR_RW(
                    AndroidStreamingBundlePath) HALVOR_RW(VersionFileName) HALVOR_RW(VersionFilePath)
                    HALVOR_RW(UpdateVersionFileName) HALVOR_RW(UpdateVersionFilePath) HALVOR_RW(PlatformFileName)
                        HALVOR_RW(PlatformFilePath) HALVOR_RW(ManifestBundleName) HALVOR_RW(LuaTempDir) HALVOR_RW(
                            SensitiveWorldPath) HALVOR_RW(CurProjectDir) HALVOR_RW_AS("PrefabPath", OnlinePrefabPath)
                            HALVOR_RW(MorvaPrefabPath) HALVOR_RW(BasePrefabPath) HALVOR_RW(ScenePath)
                                HALVOR_RW_AS("SoloAssetsPath", OnlineSoloAssetsPath) HALVOR_RW(MorvaSoloAssetsPath)
                                    HALVOR_RW_AS("SpineAssetsPath", OnlineSpineAssetsPath) HALVOR_RW(SeparateAssetsPath)
                                        HALVOR_RW(PackAssetsPath) HALVOR_RW_AS("AltasPath", OnlineAltasPath)
                                            HALVOR_RW_AS("MorvaAltasPath", MorvaAtlasPath) HALVOR_RW(ModelFilePath)
                                                HALVOR_RW_AS("TiledSetPath", OnlineTiledSetPath) HALVOR_RW(PlayablePath)
                                                    HALVOR_RW(BindingLayerPath) HALVOR_RW(EditorConfigPath)
                                                        HALVOR_RW(AnimaInfoFile) HALVOR_RW(UploadPath_Windows)
                                                            HALVOR_RW(UploadPath_Android) HALVOR_RW(UploadPath_IOS)
                                                                HALVOR_RW(LuaUploadPath_Windows)
                                                                    HALVOR_RW(LuaUploadPath_Android)
                                                                        HALVOR_RW(LuaUploadPath_IOS)
                                                                            HALVOR_RW(AssetUploadPath_Windows)
                                                                                HALVOR_RW(AssetUploadPath_Android)
                                                                                    HALVOR_RW(AssetUploadPath_IOS)
        .StaticProperty("DataPath", &AppConst::DataPath)
        .StaticProperty("AppContentPath", &AppConst::AppContentPath)
        .StaticProperty("DebugMode", &AppConst::DebugMode, &AppConst::SetDebugMode)
        .StaticProperty("LuaByteMode", &AppConst::LuaByteMode, &AppConst::SetLuaByteMode)
        .StaticProperty("OpenLuaProfiler", &AppConst::OpenLuaProfiler, &AppConst::SetOpenLuaProfiler)
        .StaticProperty("NoHotFix", &AppConst::NoHotFix);

    // Getters only, so scripts can read these settings but not assign them. The names keep the
    // lower-case first letter of the C++ functions.
    lua::StaticClass(L, "LuaConst")
        .StaticProperty("rootDir", &LuaConst::rootDir)
        .StaticProperty("baseLuaDir", &LuaConst::baseLuaDir)
        .StaticProperty("luaDir", &LuaConst::luaDir)
        .StaticProperty("morvaLuaDir", &LuaConst::morvaLuaDir)
        .StaticProperty("onlineLuaDir", &LuaConst::onlineLuaDir)
        .StaticProperty("bindingLuaDir", &LuaConst::bindingLuaDir)
        .StaticProperty("osDir", &LuaConst::osDir)
        .StaticProperty("luaResDir", &LuaConst::luaResDir)
        .StaticProperty("zbsDir", &LuaConst::zbsDir)
        .StaticProperty("openLuaSocket", &LuaConst::openLuaSocket)
        .StaticProperty("openLuaDebugger", &LuaConst::openLuaDebugger);
}

#undef HALVOR_RW
#undef HALVOR_RW_AS

// Stateless helpers, grouped in one script table per C++ class. Most are bound by plain function
// pointer; a lambda or cast appears where a type must be converted, an overload chosen or an out
// parameter returned.
void BindUtilities(lua_State* L) {
    // No DateTime crosses into Lua. Functions that return or take one are wrapped with ToSeconds
    // or FromSeconds, so scripts see a plain number, shown as "number" in the API reference. A new
    // function with a DateTime in its signature needs the same wrapping.
    lua::StaticClass(L, "DateUtils")
        .StaticMethod("UnixStampToDate", [](float t) { return ToSeconds(DateUtils::UnixStampToDate(t)); })
        .StaticMethod("GetUnixStampDateStr", &DateUtils::GetUnixStampDateStr)
        .StaticMethod("DateToUnixStamp",
                      [](double dateTime) { return DateUtils::DateToUnixStamp(FromSeconds(dateTime)); })
        .StaticMethod("GetUnixStampNow", &DateUtils::GetUnixStampNow)
        .StaticMethod("GetCurDateTimeStr", &DateUtils::GetCurDateTimeStr)
        .StaticMethod("GetCurDayOfWeek", &DateUtils::GetCurDayOfWeek)
        .StaticMethod("GetWeekUpOfDate",
                      [](double dt, int weekday, int number) {
                          // Only the date needs converting; weekday and number are passed through
                          // unchanged.
                          return DateUtils::GetWeekUpOfDate(FromSeconds(dt), weekday, number);
                      })
        .StaticMethod("GetDuringTime", &DateUtils::GetDuringTime);

    using F = FixedMath;
    using I = std::int64_t;
    // Fixed-point values travel as 64-bit integers, so scripts use these functions on raw values.
    // The casts on Create, Min and Max pick one overload per line, since the bare name would be
    // ambiguous; entries repeated under one name form a set. Min and Max accept two or four
    // values, and Mul is bound in its two-operand form.
    lua::StaticClass(L, "FixedMath")
        .Constant("SHIFT_AMOUNT", F::SHIFT_AMOUNT)
        .Constant("One", F::One)
        .Constant("Half", F::Half)
        .Constant("OneF", F::OneF)
        .Constant("OneD", F::OneD)
        .Constant("Pi", F::Pi)
        .Constant("TwoPi", F::TwoPi)
        .Constant("MaxFixedNumber", F::MaxFixedNumber)
        .Constant("MinFixedNumber", F::MinFixedNumber)
        .Constant("TenDegrees", F::TenDegrees)
        .Constant("Epsilon", F::Epsilon)
        // Whole numbers take the integer form, fractions the floating one.
        .StaticMethod("Create", static_cast<I (*)(std::int32_t)>(&F::Create))
        .StaticMethod("Create", static_cast<I (*)(double)>(&F::Create))
        .StaticMethod("Create", static_cast<I (*)(I, I)>(&F::Create))
        .StaticMethod("TryParse",
                      [](std::string_view s) {
                          // Starts at 0 so that the second result is defined even when TryParse
                          // returns without writing to it.
                          I result = 0;
                          bool ok = F::TryParse(s, result);
                          // Lua has no out parameters, so success flag and value come back as two
                          // results: local ok, value = FixedMath.TryParse(s). LuaResultTypes lists
                          // a tuple element by element, here "boolean" and "integer". Scripts
                          // should test the first before using the second.
                          return std::make_tuple(ok, result);
                      })
        .StaticMethod("Add", &F::Add)
        .StaticMethod("Sub", &F::Sub)
        .StaticMethod("Mul", static_cast<I (*)(I, I)>(&F::Mul))
        .StaticMethod("Div", &F::Div)
        .StaticMethod("Remainder", &F::Remainder)
        .StaticMethod("Mod", &F::Mod)
        .StaticMethod("Sqrt", &F::Sqrt)
        .StaticMethod("Abs", &F::Abs)
        .StaticMethod("AbsMoreThan", &F::AbsMoreThan)
        .StaticMethod("AbsLessThan", &F::AbsLessThan)
        .StaticMethod("Truncate", &F::Truncate)
        .StaticMethod("Floor", &F::Floor)
        .StaticMethod("Round", &F::Round)
        .StaticMethod("Ceil", &F::Ceil)
        .StaticMethod("Lerp", &F::Lerp)
        .StaticMethod("Min", static_cast<I (*)(I, I)>(&F::Min))
        .StaticMethod("Min", static_cast<I (*)(I, I, I, I)>(&F::Min))
        .StaticMethod("Max", static_cast<I (*)(I, I)>(&F::Max))
        .StaticMethod("Max", static_cast<I (*)(I, I, I, I)>(&F::Max))
        .StaticMethod("Clamp", &F::Clamp)
        .StaticMethod("EqualZero", &F::EqualZero)
        .StaticMethod("MoreThanEpsilon", &F::MoreThanEpsilon)
        .StaticMethod("MoveTowards", &F::MoveTowards)
        .StaticMethod("Normalized", &F::Normalized)
        .StaticMethod("Sign", &F::Sign)
        .StaticMethod("ToInt", &F::ToInt)
        .StaticMethod("RoundToInt", &F::RoundToInt)
        .StaticMethod("CeilToInt", &F::CeilToInt)
        .StaticMethod("ToDouble", &F::ToDouble)
        .StaticMethod("ToFloat", &F::ToFloat)
        .StaticMethod("ToPreciseFloat", &F::ToPreciseFloat)
        .StaticMethod("ToFormattedDouble", &F::ToFormattedDouble)
        .StaticMethod("GetString", &F::GetString);
    // Mirrors the nested C++ type F::Trig. In the dotted notation of PushTablePath the name means
    // a table Trig inside the table FixedMath.
    lua::StaticClass(L, "FixedMath.Trig")
        .StaticMethod("Sin", &F::Trig::Sin)
        .StaticMethod("Cos", &F::Trig::Cos)
        .StaticMethod("SinToCos", &F::Trig::SinToCos)
        .StaticMethod("Tan", &F::Trig::Tan);

    lua::StaticClass(L, "IdUtils")
        .StaticMethod("GetNewUintId", &IdUtils::GetNewUintId)
        .StaticMethod("GetNewGuid", &IdUtils::GetNewGuid);
    lua::StaticClass(L, "MathUtils").StaticMethod("Truncate", &MathUtils::Truncate);
    lua::StaticClass(L, "RandomHelper")
        .StaticMethod("RangeInt", &RandomHelper::RangeInt)
        .StaticMethod("GetFightRange", &RandomHelper::GetFightRange);
    // Gives scripts names for the enumerators. LuaTypeName reports enums as "integer", so a
    // parameter of this type carries no hint of this table in the API reference.
    lua::Enum<AudioRolloffMode>(L, "AudioRolloffMode")
        .Value("Logarithmic", AudioRolloffMode::Logarithmic)
        .Value("Linear", AudioRolloffMode::Linear)
        .Value("Custom", AudioRolloffMode::Custom);
    lua::StaticClass(L, "ToolsUtil")
        .StaticMethod("GetAudioRolloffModeType", &ToolsUtil::GetAudioRolloffModeType)
        // Either callback of a float tween may be left out (nil).
        .StaticMethod("TweenToByFloat",
                      [](std::optional<engine::Delegate<void(float)>> fun, float startValue, float endValue,
                         float duration, std::optional<engine::Delegate<void()>> action) {
                          // A missing callback is replaced by an empty delegate, since
                          // TweenToByFloat takes delegates and not optionals. Both parameters
                          // appear as "function?" in the API reference: "function" for the
                          // delegate, "?" for the optional around it.
                          ToolsUtil::TweenToByFloat(fun.value_or(engine::Delegate<void(float)>{}), startValue, endValue,
                                                    duration, action.value_or(engine::Delegate<void()>{}));
                      });
}

} // namespace

// The one function here visible to other source files; the groups it runs are local to this one.
// Type names for the API reference are looked up when it is written and not while binding, so a
// signature in one group may mention a class that a later group registers. A new group must be
// called from here to take effect.
void BindApp(lua_State* L) {
    BindLifecycle(L);
    BindEvents(L);
    BindCalendar(L);
    BindConstants(L);
    BindUtilities(L);
}

} // namespace halvor
