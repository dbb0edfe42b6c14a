---@meta
-- The classes, functions and properties the Halvor shell binds for game scripts.
-- Written by `halvor --lua-api`; point the Lua language server's workspace.library at this file.

---@class AltasUtils
AltasUtils = {}

---@param p1 Engine.Texture
---@return Engine.Sprite
function AltasUtils.CreateSpriteFromTexture(p1) end

---@class AnimaClipAsset
AnimaClipAsset = {}

---@class AnimaEventView : Engine.Behaviour
---@field OnAnimaEndAction function
---@field OnAnimaStartAction function
---@field OnAnimaTriggerAction function
---@field OnEnterAnimaAction function
---@field OnExitAnimaAction function
AnimaEventView = {}

---@class AnimaStateListener
---@field StateName string
AnimaStateListener = {}

---@class AnimatorUtils
AnimatorUtils = {}

---@param p1 Engine.Animator
---@return Engine.AnimatorOverrideController
function AnimatorUtils.SetAnimatorOverrideController(p1) end

---@class AppBehaviour : Engine.Behaviour
---@field Instance AppBehaviour read-only (static)
---@field m_CameraObject Engine.SceneObject
---@field m_CoverObject Engine.SceneObject
---@field m_RenderPipelineAssets RenderPipelineAsset[]
AppBehaviour = {}

---@param p1 function
function AppBehaviour.AddAppFocusListener(p1) end

---@param p1 function
function AppBehaviour.AddAppPauseListener(p1) end

---@param p1 function
function AppBehaviour.AddEscapeKeyDownListener(p1) end

---@param p1 function
function AppBehaviour.AddQuitAppListener(p1) end

---@param p1 function
function AppBehaviour.BindUpdateAction(p1) end

---@param p1 integer
---@return RenderPipelineAsset
function AppBehaviour.GetRenderPipelineAsset(p1) end

---@param p1 function
function AppBehaviour.RemoveAppFocusListener(p1) end

---@param p1 function
function AppBehaviour.RemoveAppPauseListenerr(p1) end

---@param p1 function
function AppBehaviour.RemoveEscapeKeyDownListener(p1) end

---@param p1 function
function AppBehaviour.RemoveQuitAppListener(p1) end

---@param p1 boolean
function AppBehaviour.SetCoverScene(p1) end

---@param p1 any
---@return RoutineHandle?
function AppBehaviour.StartCorotuneGlobal(p1) end

---@param p1 RoutineHandle?
function AppBehaviour.StopCorotuneGlobal(p1) end

---@param p1 function
function AppBehaviour.UnbindUpdateAction(p1) end

---@class AppConst
---@field AltasPath string (static)
---@field AndroidStreamingBundlePath string (static)
---@field AnimaInfoFile string (static)
---@field AppContentPath string read-only (static)
---@field AppName string constant
---@field AppPrefix string constant
---@field AssetBundleFolderName string constant
---@field AssetBundlePath string (static)
---@field AssetBundle_ExtName string constant
---@field AssetManifestFile string (static)
---@field AssetUploadPath_Android string (static)
---@field AssetUploadPath_IOS string (static)
---@field AssetUploadPath_Windows string (static)
---@field BasePrefabPath string (static)
---@field BindingLayerPath string (static)
---@field CurProjectDir string (static)
---@field DataPath string read-only (static)
---@field DebugMode boolean (static)
---@field DllVersion string constant
---@field EditorConfigPath string (static)
---@field EditorMenuPathName string constant
---@field HotFixUrl string (static)
---@field LuaBundleFolderName string constant
---@field LuaBundleMode boolean (static)
---@field LuaBundlePath string (static)
---@field LuaByteMode boolean (static)
---@field LuaTempDir string (static)
---@field LuaUploadPath_Android string (static)
---@field LuaUploadPath_IOS string (static)
---@field LuaUploadPath_Windows string (static)
---@field ManifestAssetName string constant
---@field ManifestBundleName string (static)
---@field ModelFilePath string (static)
---@field MorvaAltasPath string (static)
---@field MorvaPrefabPath string (static)
---@field MorvaSoloAssetsPath string (static)
---@field NoHotFix boolean read-only (static)
---@field OpenLuaProfiler boolean (static)
---@field PackAssetsPath string (static)
---@field PlatformFileName string (static)
---@field PlatformFilePath string (static)
---@field PlayablePath string (static)
---@field PrefabPath string (static)
---@field ScenePath string (static)
---@field SensitiveWorldPath string (static)
---@field SeparateAssetsPath string (static)
---@field ShaderBundleName string (static)
---@field ShareBundlePrefix string constant
---@field SoloAssetsPath string (static)
---@field SpineAssetsPath string (static)
---@field StepInfoUrl string read-only (static)
---@field StreamDir string constant
---@field StreamingBundlePath string (static)
---@field TiledSetPath string (static)
---@field UpdateMode boolean (static)
---@field UpdateVersionFileName string (static)
---@field UpdateVersionFilePath string (static)
---@field UploadPath_Android string (static)
---@field UploadPath_IOS string (static)
---@field UploadPath_Windows string (static)
---@field VersionFileName string (static)
---@field VersionFilePath string (static)
---@field WebInfoUrl string (static)
AppConst = {}

---@class AppMgr
---@field EventManager IEventMgr read-only (static)
---@field IsMorva boolean (static)
---@field ResourceMgr IResourceMgr read-only (static)
---@field ScriptManager LuaMgr read-only (static)
AppMgr = {}

---@param p1 boolean
function AppMgr.ChangeMorvaState(p1) end

function AppMgr.Despose() end

function AppMgr.GCTest() end

---@return string
function AppMgr.GetChannelInfo() end

---@return string
function AppMgr.GetHotfixUrl() end

---@return integer
function AppMgr.GetLocalVersion() end

---@return string
function AppMgr.GetVersionInfo() end

function AppMgr.OnGameInited() end

function AppMgr.Quit() end

function AppMgr.Start() end

---@class Arrangement
---@field Horizontal integer constant
---@field Vertical integer constant
Arrangement = {}

---@class AssetBundleMgr : IResourceMgr
AssetBundleMgr = {}

---@overload fun(self: AssetBundleMgr, p1: string, p2: function?, p3: function?): boolean
---@param p1 string
---@param p2 function?
---@return boolean
function AssetBundleMgr:GetAssetBundleAsync(p1, p2) end

---@param p1 string
---@return boolean
function AssetBundleMgr:HaveBundle(p1) end

---@return boolean
function AssetBundleMgr:Init() end

---@param p1 string
---@return boolean
function AssetBundleMgr:IsLoading(p1) end

---@param p1 string?
---@param p2 function?
---@return boolean
function AssetBundleMgr:LoadTextAsset(p1, p2) end

---@param p1 string?
---@return Engine.TextAsset
function AssetBundleMgr:LoadTextAssetImmediately(p1) end

---@class AttrStarImage : Engine.UI.MeshGraphic
---@field Attributes integer[] read-only
---@field MaxValue number
---@field NodeImage Engine.UI.Image
---@field StartDirection Engine.Vector3
---@field nodeList Engine.UI.Image[] read-only
AttrStarImage = {}

function AttrStarImage:Hide() end

---@param p1 integer
function AttrStarImage:SetMax(p1) end

---@param p1 integer
---@param p2 integer
function AttrStarImage:SetValue(p1, p2) end

function AttrStarImage:Test() end

function AttrStarImage:UpdateDisplay() end

---@class AudioRolloffMode
---@field Custom integer constant
---@field Linear integer constant
---@field Logarithmic integer constant
AudioRolloffMode = {}

---@class BezierMove : Engine.Behaviour
---@field center Engine.Vector3
---@field duration number
---@field from Engine.Vector3
---@field isLocalPosition boolean
---@field smooth boolean
---@field t number
---@field to Engine.Vector3
BezierMove = {}

function BezierMove:Reset() end

---@class BlockDistortionFeature : Engine.ScriptableRendererFeature
---@field settings Settings read-only
BlockDistortionFeature = {}

---@param p1 any
function BlockDistortionFeature:AddRenderPasses(p1) end

---@class BubbleItem : Engine.Behaviour
---@field Text string
---@field m_InlineText Engine.UI.InlineText
---@field m_ItemBgRect Engine.RectTransform
---@field m_MinHeight number
---@field m_MinWidth number
---@field m_PaddingWidth number
BubbleItem = {}

---@class Calendar
Calendar = {}

---@param p1 integer
---@param p2 integer
---@param p3 integer
---@return integer
function Calendar.DayOfWeek(p1, p2, p3) end

---@param p1 integer
---@param p2 integer
---@return integer
function Calendar.DaysInMonth(p1, p2) end

---@param p1 integer
---@return boolean
function Calendar.IsLeapYear(p1) end

---@param p1 integer
---@param p2 integer
---@return integer[]
function Calendar.MonthGrid(p1, p2) end

---@class CameraUtil
CameraUtil = {}

---@param p1 Engine.Camera
---@param p2 Engine.Rect
---@return Engine.Texture
function CameraUtil.CaptureCamera(p1, p2) end

---@param p1 Engine.Camera
---@return Engine.Texture
function CameraUtil.CaptureFullCamera(p1) end

---@param p1 string?
function CameraUtil.CaptureFullScreen(p1) end

---@return Engine.Texture
function CameraUtil.CaptureFullScreenshot() end

---@return Engine.Texture
function CameraUtil.CaptureFullScreenshotAsTexture() end

---@param p1 Engine.Behaviour
---@param p2 function
---@return integer
function CameraUtil.CaptureFullScreenshotAsTextureIE(p1, p2) end

---@param p1 Engine.Behaviour
---@param p2 function
---@return integer
function CameraUtil.CaptureFullScreenshotIE(p1, p2) end

---@param p1 string?
---@param p2 integer
function CameraUtil.CaptureScreen(p1, p2) end

---@return string
function CameraUtil.CaptureScreenToByte() end

---@param p1 function
function CameraUtil.CaptureScreenToByteAsyns(p1) end

---@overload fun(p1: string, p2: Engine.RectTransform)
---@param p1 string
function CameraUtil.CaptureScreenToFile(p1) end

---@param p1 string
---@param p2 Engine.RectTransform
---@param p3 function
function CameraUtil.CaptureScreenToFileAsyns(p1, p2, p3) end

---@param p1 Engine.Rect
---@return Engine.Texture
function CameraUtil.CaptureScreenshot(p1) end

---@param p1 integer
---@return Engine.Texture
function CameraUtil.CaptureScreenshotAsTexture(p1) end

---@param p1 Engine.Behaviour
---@param p2 integer
---@param p3 function
---@return integer
function CameraUtil.CaptureScreenshotAsTextureIE(p1, p2, p3) end

---@param p1 Engine.Behaviour
---@param p2 Engine.Rect
---@param p3 function
---@return integer
function CameraUtil.CaptureScreenshotIE(p1, p2, p3) end

---@overload fun(p1: string, p2: string?, p3: string?)
---@param p1 Engine.Texture
---@param p2 string?
---@param p3 string?
function CameraUtil.SavePicToDisk(p1, p2, p3) end

---@param p1 Engine.Behaviour
---@param p2 number?
function CameraUtil.StopCoroutine(p1, p2) end

---@class ChessEffectSetGongFaName : Engine.Behaviour
ChessEffectSetGongFaName = {}

---@param p1 string?
function ChessEffectSetGongFaName:SetName(p1) end

---@class ClickToMove1 : Engine.Behaviour
---@field agent Engine.NavMeshAgent read-only
---@field angularSpeed number
---@field speed number
ClickToMove1 = {}

---@class ClipboardHelper
ClipboardHelper = {}

---@param p1 string
function ClipboardHelper.Copy(p1) end

---@class CloudMask : Engine.Behaviour
---@field isChange boolean
---@field maskTex Engine.Texture
---@field scale number
---@field texHeight integer
---@field texWidth integer
CloudMask = {}

function CloudMask:InitCloud() end

---@param p1 integer
---@param p2 boolean
function CloudMask:SetCloudActive(p1, p2) end

function CloudMask:UpdateMask() end

---@class CustomBrowser : Engine.Behaviour
---@field captureInterval integer
---@field framesShown integer read-only
---@field loaded boolean read-only
---@field url string
CustomBrowser = {}

---@param p1 string
---@param p2 function
function CustomBrowser:EvaluateJS(p1, p2) end

---@param p1 string
---@return boolean
function CustomBrowser:Open(p1) end

---@param p1 string
---@param p2 function
function CustomBrowser:RegisterFunc(p1, p2) end

---@class CustomImage : Engine.Behaviour
---@field duration number
---@field endValue number
---@field tempValue number
---@field tweenFinish function
CustomImage = {}

---@class CustomTag : Engine.Behaviour
CustomTag = {}

---@class DMY : Engine.Behaviour
---@field DateTime DateTime
DMY = {}

---@param p1 boolean
function DMY:SetChooseShow(p1) end

---@param p1 DateTime
---@param p2 integer
---@param p3 Engine.Color
function DMY:SetDay(p1, p2, p3) end

---@param p1 DateTime
---@param p2 integer
function DMY:SetMonth(p1, p2) end

---@param p1 DateTime
---@param p2 integer
function DMY:SetYear(p1, p2) end

---@class DMY.E_DisplayType
---@field Chinese integer constant
---@field Standard integer constant
DMY.E_DisplayType = {}

---@class DatePicker
---@field Day integer read-only
---@field Month integer read-only
---@field Year integer read-only
DatePicker = {}

---@param p1 integer
function DatePicker:AddDays(p1) end

---@param p1 integer
function DatePicker:AddMonths(p1) end

---@param p1 integer
---@param p2 integer
---@param p3 integer
---@return DatePicker
function DatePicker.New(p1, p2, p3) end

---@param p1 integer
---@param p2 integer
---@param p3 integer
function DatePicker:SetDate(p1, p2, p3) end

---@return number
function DatePicker:ToUnixStamp() end

---@class DateTime
---@field Day integer
---@field Month integer
---@field Year integer
DateTime = {}

---@param p1 integer
---@param p2 integer
---@param p3 integer
---@return DateTime
function DateTime.New(p1, p2, p3) end

---@class DateUtils
DateUtils = {}

---@param p1 number
---@return number
function DateUtils.DateToUnixStamp(p1) end

---@return string
function DateUtils.GetCurDateTimeStr() end

---@param p1 number
---@return integer
function DateUtils.GetCurDayOfWeek(p1) end

---@param p1 number
---@param p2 number
---@return integer
function DateUtils.GetDuringTime(p1, p2) end

---@param p1 number
---@return string
function DateUtils.GetUnixStampDateStr(p1) end

---@return number
function DateUtils.GetUnixStampNow() end

---@param p1 number
---@param p2 integer
---@param p3 integer
---@return number
function DateUtils.GetWeekUpOfDate(p1, p2, p3) end

---@param p1 number
---@return number
function DateUtils.UnixStampToDate(p1) end

---@class DebugFloatWindow : Engine.Behaviour
---@field m_IconRect Engine.Rect
---@field m_WindowRect Engine.Rect
---@field m_WindowScale number
---@field panelOpen boolean read-only
DebugFloatWindow = {}

---@class DeleteLight : Engine.Behaviour
DeleteLight = {}

---@class Dict : Engine.Behaviour
Dict = {}

---@class DynamicCanvasScaler : Engine.Behaviour
DynamicCanvasScaler = {}

---@class EffectImageHudView : Engine.Behaviour
---@field CurveSwitch boolean
---@field ImageHudTemplate Engine.SceneObject
---@field alphaCurve Engine.AnimationCurve
---@field counter integer read-only
---@field hudTextDepth integer
---@field isVisible boolean read-only
---@field maxTextCount integer
---@field offsetCurve Engine.AnimationCurve
---@field scaleCurve Engine.AnimationCurve
---@field spacing number
EffectImageHudView = {}

---@param p1 Engine.Sprite
---@param p2 number
---@param p3 Engine.Vector3
---@param p4 Engine.Transform
---@param p5 Engine.Vector2
---@param p6 Engine.Vector2
---@return boolean
function EffectImageHudView:Add(p1, p2, p3, p4, p5, p6) end

---@class EffectPlayer : Engine.Behaviour
---@field AnimationList Engine.Animation[]
---@field Duration number
---@field ParticleList Engine.ParticleSystem[]
EffectPlayer = {}

---@overload fun(self: EffectPlayer, p1: function)
function EffectPlayer:Show() end

function EffectPlayer:StopEffect() end

---@class EffectTextHudView : Engine.Behaviour
---@field CurveSwitch boolean
---@field Templates Engine.SceneObject[]
---@field alphaCurve Engine.AnimationCurve
---@field applyGradient boolean
---@field counter integer read-only
---@field effect integer
---@field effectColor Engine.Color
---@field fontSize integer
---@field fontStyle integer
---@field gradienBottom Engine.Color
---@field gradientTop Engine.Color
---@field hudTextDepth integer
---@field isVisible boolean read-only
---@field maxTextCount integer
---@field offsetCurve Engine.AnimationCurve
---@field scaleCurve Engine.AnimationCurve
---@field spacing number
---@field trueTypeFont Engine.UI.Font
EffectTextHudView = {}

---@param p1 string
---@param p2 string
---@param p3 Engine.Color
---@param p4 number
---@param p5 Engine.Vector3
---@param p6 Engine.Transform
---@param p7 Engine.Vector2
---@param p8 Engine.Vector2
---@return boolean
function EffectTextHudView:Add(p1, p2, p3, p4, p5, p6, p7, p8) end

---@param p1 string
---@param p2 Engine.Color
---@param p3 number
---@param p4 Engine.Vector3
---@param p5 Engine.Transform
---@param p6 Engine.Vector2
---@param p7 Engine.Vector2
---@return boolean
function EffectTextHudView:AddDefault(p1, p2, p3, p4, p5, p6, p7) end

---@class EffectTime : Engine.Behaviour
---@field Duation number
EffectTime = {}

---@class EncryptUtils
EncryptUtils = {}

---@param p1 string
---@return string
function EncryptUtils.DecodeBase64(p1) end

---@param p1 string
---@return string
function EncryptUtils.DecodeBase64Bytes(p1) end

---@param p1 string
---@return string
function EncryptUtils.EncodeBase64(p1) end

---@param p1 string
---@return string
function EncryptUtils.EncodeBase64Bytes(p1) end

---@param p1 string
---@return string
function EncryptUtils.GetFileMd5(p1) end

---@param p1 string
---@return string
function EncryptUtils.HashToMD5Hex(p1) end

---@param p1 string
---@return string
function EncryptUtils.SDDe(p1) end

---@param p1 string
---@return string
function EncryptUtils.SDEn(p1) end

Engine = {}

---@class Engine.Animation : Engine.Behaviour
---@field clip Engine.AnimationClip
---@field isPlaying boolean read-only
Engine.Animation = {}

---@param p1 Engine.AnimationClip
function Engine.Animation:AddClip(p1) end

---@param p1 string
---@return boolean
function Engine.Animation:IsPlaying(p1) end

---@overload fun(self: Engine.Animation, p1: string): boolean
---@return boolean
function Engine.Animation:Play() end

function Engine.Animation:Stop() end

---@class Engine.AnimationClip
---@field isLooping boolean read-only
---@field length number read-only
---@field name string read-only
Engine.AnimationClip = {}

---@param p1 string
---@param p2 number
---@param p3 boolean
---@return Engine.AnimationClip
function Engine.AnimationClip.New(p1, p2, p3) end

---@class Engine.AnimationCurve
---@field length integer read-only
Engine.AnimationCurve = {}

---@param p1 number
---@param p2 number
---@param p3 number?
---@param p4 number?
---@return integer
function Engine.AnimationCurve:AddKey(p1, p2, p3, p4) end

---@param p1 number
---@return number
function Engine.AnimationCurve:Evaluate(p1) end

---@param p1 number
---@param p2 number
---@param p3 number
---@param p4 number
---@return Engine.AnimationCurve
function Engine.AnimationCurve.Linear(p1, p2, p3, p4) end

---@return Engine.AnimationCurve
function Engine.AnimationCurve.New() end

---@class Engine.Animator : Engine.Behaviour
---@field currentStateName string read-only
---@field runtimeAnimatorController Engine.RuntimeAnimatorController
---@field speed number
Engine.Animator = {}

---@param p1 string
---@return boolean
function Engine.Animator:HasState(p1) end

---@param p1 string
---@return boolean
function Engine.Animator:Play(p1) end

---@class Engine.AnimatorController : Engine.RuntimeAnimatorController
---@field name string read-only
Engine.AnimatorController = {}

---@class Engine.AnimatorOverrideController : Engine.RuntimeAnimatorController
---@field overridesCount integer read-only
---@field runtimeAnimatorController Engine.RuntimeAnimatorController
Engine.AnimatorOverrideController = {}

---@param p1 string
---@return Engine.AnimationClip
function Engine.AnimatorOverrideController:GetOverride(p1) end

---@param p1 string
---@param p2 Engine.AnimationClip
function Engine.AnimatorOverrideController:SetOverride(p1, p2) end

---@class Engine.Application
---@field dataPath string read-only (static)
---@field internetReachability integer read-only (static)
---@field isEditor boolean read-only (static)
---@field isMobilePlatform boolean read-only (static)
---@field persistentDataPath string read-only (static)
---@field platform integer read-only (static)
---@field streamingAssetsPath string read-only (static)
Engine.Application = {}

---@param p1 string
function Engine.Application.OpenURL(p1) end

function Engine.Application.Quit() end

---@class Engine.Asset
---@field destroyed boolean read-only
---@field name string read-only
Engine.Asset = {}

---@class Engine.AssetBundle
---@field isLoaded boolean read-only
---@field name string read-only
Engine.AssetBundle = {}

---@param p1 string
---@return boolean
function Engine.AssetBundle:Contains(p1) end

---@return string[]
function Engine.AssetBundle:GetAllAssetNames() end

---@param p1 string
---@return Engine.Asset
function Engine.AssetBundle:LoadAsset(p1) end

---@param p1 boolean
function Engine.AssetBundle:Unload(p1) end

---@class Engine.AssetBundleManifest
Engine.AssetBundleManifest = {}

---@return string[]
function Engine.AssetBundleManifest:GetAllAssetBundles() end

---@param p1 string
---@return string[]
function Engine.AssetBundleManifest:GetAllDependencies(p1) end

---@param p1 string
---@return string[]
function Engine.AssetBundleManifest:GetDirectDependencies(p1) end

---@class Engine.Behaviour : Engine.Component
---@field enabled boolean
---@field isActiveAndEnabled boolean read-only
Engine.Behaviour = {}

---@class Engine.Camera : Engine.Behaviour
---@field backgroundColor Engine.Color
---@field cullingMask integer
---@field depth integer
---@field fieldOfView number
---@field main Engine.Camera read-only (static)
---@field orthographic boolean
---@field orthographicSize number
---@field targetTexture Engine.RenderTexture
Engine.Camera = {}

function Engine.Camera:Render() end

---@param p1 Engine.Vector3
---@return Engine.Vector3
function Engine.Camera:ScreenToWorldPoint(p1) end

---@param p1 Engine.Vector3
---@return Engine.Vector3
function Engine.Camera:WorldToScreenPoint(p1) end

---@class Engine.Collider : Engine.Component
---@field center Engine.Vector3
---@field enabled boolean
---@field isTrigger boolean
---@field size Engine.Vector3
Engine.Collider = {}

---@class Engine.Collision
---@field collider Engine.Collider read-only
---@field gameObject Engine.SceneObject read-only
---@field normal Engine.Vector3 read-only
---@field point Engine.Vector3 read-only
---@field relativeVelocity Engine.Vector3 read-only
---@field thisCollider Engine.Collider read-only
Engine.Collision = {}

---@class Engine.Color
---@field a number
---@field b number
---@field g number
---@field r number
Engine.Color = {}

---@param p1 Engine.Color
---@return boolean
function Engine.Color:Equals(p1) end

---@overload fun(p1: number, p2: number, p3: number): Engine.Color
---@overload fun(p1: number, p2: number, p3: number, p4: number): Engine.Color
---@return Engine.Color
function Engine.Color.New() end

---@class Engine.Component
---@field gameObject Engine.SceneObject read-only
---@field name string read-only
---@field transform Engine.Transform read-only
Engine.Component = {}

---@class Engine.Ease
---@field InBack integer constant
---@field InCubic integer constant
---@field InOutBack integer constant
---@field InOutCubic integer constant
---@field InOutQuad integer constant
---@field InOutSine integer constant
---@field InQuad integer constant
---@field InSine integer constant
---@field Linear integer constant
---@field OutBack integer constant
---@field OutBounce integer constant
---@field OutCubic integer constant
---@field OutElastic integer constant
---@field OutQuad integer constant
---@field OutSine integer constant
Engine.Ease = {}

---@class Engine.EventSystem : Engine.Behaviour
---@field current Engine.EventSystem read-only (static)
---@field currentSelectedGameObject Engine.SceneObject read-only
Engine.EventSystem = {}

---@param p1 Engine.Vector2
function Engine.EventSystem:PointerDown(p1) end

---@param p1 Engine.Vector2
function Engine.EventSystem:PointerMove(p1) end

---@param p1 Engine.Vector2
function Engine.EventSystem:PointerUp(p1) end

---@param p1 Engine.Vector2
---@param p2 Engine.Vector2
function Engine.EventSystem:Scroll(p1, p2) end

function Engine.EventSystem:Submit() end

---@class Engine.ForwardRendererData
Engine.ForwardRendererData = {}

---@param p1 string
---@return Engine.ScriptableRendererFeature
function Engine.ForwardRendererData:AddFeature(p1) end

---@return Engine.ForwardRendererData
function Engine.ForwardRendererData.New() end

---@class Engine.Gizmos
---@field color Engine.Color (static)
---@field debugView boolean (static)
---@field lineCount integer read-only (static)
Engine.Gizmos = {}

function Engine.Gizmos.Clear() end

---@param p1 Engine.Vector3
---@param p2 Engine.Vector3
function Engine.Gizmos.DrawLine(p1, p2) end

---@param p1 Engine.Vector3
---@param p2 number
function Engine.Gizmos.DrawWireSphere(p1, p2) end

---@class Engine.Gradient
Engine.Gradient = {}

---@param p1 number
---@return Engine.Color
function Engine.Gradient:Evaluate(p1) end

---@return Engine.Gradient
function Engine.Gradient.New() end

---@param p1 Engine.Color[]
---@param p2 number[]
---@param p3 number[]
---@param p4 number[]
function Engine.Gradient:SetKeys(p1, p2, p3, p4) end

---@class Engine.Input
---@field acceleration Engine.Vector3 (static)
---@field anyKey boolean read-only (static)
---@field mousePosition Engine.Vector3 read-only (static)
Engine.Input = {}

---@param p1 string
---@return number
function Engine.Input.GetAxis(p1) end

---@param p1 integer
---@return boolean
function Engine.Input.GetKeyDown(p1) end

---@param p1 integer
---@return boolean
function Engine.Input.GetMouseButton(p1) end

---@param p1 integer
---@return boolean
function Engine.Input.GetMouseButtonDown(p1) end

---@param p1 integer
---@return boolean
function Engine.Input.GetMouseButtonUp(p1) end

---@param p1 integer
function Engine.Input.PressKey(p1) end

function Engine.Input.ResetInputAxes() end

---@param p1 string
---@param p2 number
function Engine.Input.SetAxis(p1, p2) end

---@param p1 integer
---@param p2 boolean
function Engine.Input.SetMouseButton(p1, p2) end

---@param p1 Engine.Vector2
function Engine.Input.SetMousePosition(p1) end

---@class Engine.KeyCode
---@field A integer constant
---@field D integer constant
---@field Escape integer constant
Engine.KeyCode = {}

---@class Engine.Keyframe
---@field inTangent number
---@field outTangent number
---@field time number
---@field value number
Engine.Keyframe = {}

---@return Engine.Keyframe
function Engine.Keyframe.New() end

---@class Engine.Light : Engine.Behaviour
---@field color Engine.Color
---@field intensity number
---@field range number
Engine.Light = {}

---@class Engine.LightmapSettings
---@field count integer read-only (static)
Engine.LightmapSettings = {}

---@class Engine.Log
Engine.Log = {}

---@param p1 string
function Engine.Log.Error(p1) end

---@param p1 string
function Engine.Log.Info(p1) end

---@param p1 string
function Engine.Log.Warning(p1) end

---@class Engine.Material : Engine.Asset
---@field shader string
Engine.Material = {}

---@param p1 string
---@return Engine.Color
function Engine.Material:GetColor(p1) end

---@param p1 string
---@return number
function Engine.Material:GetFloat(p1) end

---@param p1 string
---@return integer
function Engine.Material:GetInt(p1) end

---@param p1 string
---@return Engine.Texture
function Engine.Material:GetTexture(p1) end

---@param p1 string
---@return number
---@return number
---@return number
---@return number
function Engine.Material:GetVector(p1) end

---@param p1 string
---@return boolean
function Engine.Material:HasProperty(p1) end

---@param p1 string
---@param p2 string
---@return Engine.Material
function Engine.Material.New(p1, p2) end

---@param p1 string
---@param p2 Engine.Color
function Engine.Material:SetColor(p1, p2) end

---@param p1 string
---@param p2 number
function Engine.Material:SetFloat(p1, p2) end

---@param p1 string
---@param p2 integer
function Engine.Material:SetInt(p1, p2) end

---@param p1 string
---@param p2 Engine.Texture
function Engine.Material:SetTexture(p1, p2) end

---@param p1 string
---@param p2 number
---@param p3 number
---@param p4 number
---@param p5 number
function Engine.Material:SetVector(p1, p2, p3, p4, p5) end

---@class Engine.Mesh
---@field colors Engine.Color[]
---@field name string
---@field triangles integer[]
---@field uv Engine.Vector2[]
---@field vertices Engine.Vector3[]
Engine.Mesh = {}

---@return Engine.Mesh
function Engine.Mesh.New() end

---@return Engine.Mesh
function Engine.Mesh.Quad() end

---@class Engine.MeshFilter : Engine.Component
---@field sharedMesh Engine.Mesh
Engine.MeshFilter = {}

---@class Engine.MeshRenderer : Engine.Behaviour
---@field material Engine.Material
---@field sharedMaterial Engine.Material
---@field sharedMaterials Engine.Material[]
---@field sortingOrder integer
Engine.MeshRenderer = {}

---@class Engine.NavMesh
---@field instanceCount integer read-only (static)
Engine.NavMesh = {}

---@param p1 Engine.Vector3
---@param p2 Engine.Vector3
---@return Engine.Vector3[]?
function Engine.NavMesh.CalculatePath(p1, p2) end

---@class Engine.NavMeshAgent : Engine.Behaviour
---@field destination Engine.Vector3 read-only
---@field hasPath boolean read-only
---@field path Engine.Vector3[] read-only
---@field remainingDistance number read-only
---@field speed number
Engine.NavMeshAgent = {}

function Engine.NavMeshAgent:ResetPath() end

---@param p1 Engine.Vector3
---@return boolean
function Engine.NavMeshAgent:SetDestination(p1) end

---@class Engine.NavMeshData
Engine.NavMeshData = {}

---@param p1 Engine.NavRect
---@param p2 Engine.NavRect[]
---@param p3 number
---@return Engine.NavMeshData
function Engine.NavMeshData.Build(p1, p2, p3) end

---@class Engine.NavRect
---@field depth number
---@field width number
---@field x number
---@field z number
Engine.NavRect = {}

---@overload fun(p1: number, p2: number, p3: number, p4: number): Engine.NavRect
---@return Engine.NavRect
function Engine.NavRect.New() end

---@class Engine.NetworkReachability
---@field NotReachable integer constant
---@field ReachableViaCarrierDataNetwork integer constant
---@field ReachableViaLocalAreaNetwork integer constant
Engine.NetworkReachability = {}

---@class Engine.ParticleSystem : Engine.Behaviour
---@field direction Engine.Vector3
---@field duration number
---@field isEmitting boolean read-only
---@field isPlaying boolean read-only
---@field loop boolean
---@field particleCount integer read-only
---@field rateOverTime number
---@field shapeBox Engine.Vector3
---@field startColor Engine.Color
---@field startDelay number
---@field startLifetime number
---@field startSize number
---@field startSpeed number
---@field time number read-only
Engine.ParticleSystem = {}

---@overload fun(self: Engine.ParticleSystem, p1: boolean)
function Engine.ParticleSystem:Clear() end

---@overload fun(self: Engine.ParticleSystem, p1: boolean)
function Engine.ParticleSystem:Play() end

---@overload fun(self: Engine.ParticleSystem, p1: boolean)
function Engine.ParticleSystem:Stop() end

---@class Engine.ParticleSystemRenderer : Engine.Behaviour
---@field camera Engine.Camera
Engine.ParticleSystemRenderer = {}

---@class Engine.PathTween : Engine.TweenBase
---@field local boolean
---@field onStep function
---@field path Engine.Vector3[]
Engine.PathTween = {}

---@param p1 number
---@return Engine.Vector3
function Engine.PathTween:PointAt(p1) end

---@param p1 Engine.SceneObject
---@param p2 Engine.Vector3[]
---@param p3 number
---@param p4 integer
---@return Engine.PathTween
function Engine.PathTween.Start(p1, p2, p3, p4) end

---@class Engine.PointerEventData
---@field clickCount integer read-only
---@field delta Engine.Vector2 read-only
---@field dragging boolean read-only
---@field pointerDrag Engine.SceneObject read-only
---@field pointerPress Engine.SceneObject read-only
---@field position Engine.Vector2 read-only
---@field pressPosition Engine.Vector2 read-only
---@field scrollDelta Engine.Vector2 read-only
Engine.PointerEventData = {}

---@class Engine.Quaternion
---@field identity Engine.Quaternion read-only (static)
---@field w number
---@field x number
---@field y number
---@field z number
Engine.Quaternion = {}

---@param p1 number
---@param p2 number
---@param p3 number
---@return Engine.Quaternion
function Engine.Quaternion.Euler(p1, p2, p3) end

---@return Engine.Quaternion
function Engine.Quaternion:Inverse() end

---@param p1 Engine.Quaternion
---@return Engine.Quaternion
function Engine.Quaternion:Mul(p1) end

---@return Engine.Quaternion
function Engine.Quaternion.New() end

---@param p1 Engine.Vector3
---@return Engine.Vector3
function Engine.Quaternion:Rotate(p1) end

---@class Engine.RawImage : Engine.Component
---@field texture Engine.Texture
Engine.RawImage = {}

---@class Engine.Rect
---@field height number
---@field width number
---@field x number
---@field y number
Engine.Rect = {}

---@return Engine.Rect
function Engine.Rect.New() end

---@class Engine.RectTransform : Engine.Transform
---@field anchorMax Engine.Vector2
---@field anchorMin Engine.Vector2
---@field anchoredPosition Engine.Vector2
---@field pivot Engine.Vector2
---@field rect Engine.Rect read-only
---@field sizeDelta Engine.Vector2
Engine.RectTransform = {}

---@return Engine.Vector3[]
function Engine.RectTransform:GetWorldCorners() end

---@param p1 Engine.SceneObject
---@return Engine.RectTransform
function Engine.RectTransform.Of(p1) end

---@param p1 integer
---@param p2 number
function Engine.RectTransform:SetSizeWithCurrentAnchors(p1, p2) end

---@class Engine.RectTransformUtility
Engine.RectTransformUtility = {}

---@param p1 Engine.RectTransform
---@param p2 Engine.Vector2
---@param p3 Engine.Camera
---@return boolean
function Engine.RectTransformUtility.RectangleContainsScreenPoint(p1, p2, p3) end

---@param p1 Engine.RectTransform
---@param p2 Engine.Vector2
---@param p3 Engine.Camera
---@return boolean
---@return Engine.Vector2
function Engine.RectTransformUtility.ScreenPointToLocalPointInRectangle(p1, p2, p3) end

---@param p1 Engine.RectTransform
---@param p2 Engine.Vector2
---@param p3 Engine.Camera
---@return boolean
---@return Engine.Vector3
function Engine.RectTransformUtility.ScreenPointToWorldPointInRectangle(p1, p2, p3) end

---@class Engine.RenderPipeline
---@field rendererData Engine.ForwardRendererData (static)
Engine.RenderPipeline = {}

---@class Engine.RenderSettings
---@field ambientLight Engine.Color (static)
Engine.RenderSettings = {}

---@class Engine.RenderTexture
---@field active Engine.RenderTexture (static)
---@field depth integer read-only
---@field height integer read-only
---@field width integer read-only
Engine.RenderTexture = {}

---@param p1 integer
---@param p2 integer
---@param p3 integer
---@return Engine.RenderTexture
function Engine.RenderTexture.GetTemporary(p1, p2, p3) end

---@param p1 integer
---@param p2 integer
---@param p3 integer
---@return Engine.RenderTexture
function Engine.RenderTexture.New(p1, p2, p3) end

---@param p1 Engine.RenderTexture
function Engine.RenderTexture.ReleaseTemporary(p1) end

---@class Engine.Renderer : Engine.Behaviour
---@field lightmapIndex integer
---@field lightmapScaleOffset number
---@field sharedMaterials Engine.Material[]
---@field sortingOrder integer
Engine.Renderer = {}

---@class Engine.RuntimeAnimatorController
Engine.RuntimeAnimatorController = {}

---@class Engine.RuntimePlatform
---@field Android integer constant
---@field IPhonePlayer integer constant
---@field LinuxEditor integer constant
---@field LinuxPlayer integer constant
---@field OSXEditor integer constant
---@field WindowsEditor integer constant
---@field WindowsPlayer integer constant
Engine.RuntimePlatform = {}

---@class Engine.SceneObject
---@field activeInHierarchy boolean read-only
---@field activeSelf boolean read-only
---@field layer integer
---@field name string
---@field transform Engine.Transform read-only
Engine.SceneObject = {}

---@param p1 string
---@return Engine.Component
function Engine.SceneObject:AddComponent(p1) end

---@param p1 Engine.SceneObject
function Engine.SceneObject.Destroy(p1) end

---@param p1 Engine.SceneObject
function Engine.SceneObject.DestroyImmediate(p1) end

---@param p1 string
---@return Engine.SceneObject
function Engine.SceneObject.Find(p1) end

---@param p1 string
---@return Engine.Component
function Engine.SceneObject:GetComponent(p1) end

---@param p1 Engine.SceneObject
function Engine.SceneObject.KeepAcrossSceneLoads(p1) end

---@overload fun(p1: string, p2: Engine.Transform): Engine.SceneObject
---@param p1 string
---@return Engine.SceneObject
function Engine.SceneObject.New(p1) end

---@overload fun(self: Engine.SceneObject, p1: string, p2: string): boolean
---@param p1 string
---@return boolean
function Engine.SceneObject:SendMessage(p1) end

---@param p1 boolean
function Engine.SceneObject:SetActive(p1) end

---@class Engine.ScriptableRendererFeature
---@field isActive boolean read-only
---@field name string
Engine.ScriptableRendererFeature = {}

function Engine.ScriptableRendererFeature:Create() end

---@param p1 boolean
function Engine.ScriptableRendererFeature:SetActive(p1) end

---@class Engine.Shader
---@field isSupported boolean read-only
---@field name string read-only
Engine.Shader = {}

---@param p1 string
---@return Engine.Shader
function Engine.Shader.Find(p1) end

---@class Engine.SkinnedMeshRenderer : Engine.Renderer
---@field boneOfVertex integer[]
---@field bones Engine.Transform[]
---@field sharedMesh Engine.Mesh
Engine.SkinnedMeshRenderer = {}

---@class Engine.Sprite : Engine.Asset
Engine.Sprite = {}

---@class Engine.SpriteRenderer : Engine.Behaviour
---@field color Engine.Color
---@field material Engine.Material read-only
---@field sharedMaterial Engine.Material
---@field sortingOrder integer
---@field sprite Engine.Sprite
Engine.SpriteRenderer = {}

---@class Engine.TextAnchor
---@field LowerCenter integer constant
---@field LowerLeft integer constant
---@field LowerRight integer constant
---@field MiddleCenter integer constant
---@field MiddleLeft integer constant
---@field MiddleRight integer constant
---@field UpperCenter integer constant
---@field UpperLeft integer constant
---@field UpperRight integer constant
Engine.TextAnchor = {}

---@class Engine.TextAsset : Engine.Asset
---@field bytes string read-only
---@field text string read-only
Engine.TextAsset = {}

---@class Engine.TextMesh : Engine.Behaviour
---@field characterSize number
---@field color Engine.Color
---@field text string
Engine.TextMesh = {}

---@class Engine.Texture : Engine.Asset
---@field height integer read-only
---@field width integer read-only
Engine.Texture = {}

---@param p1 integer
---@param p2 integer
---@return Engine.Color
function Engine.Texture:GetPixel(p1, p2) end

---@class Engine.Time
---@field deltaTime number read-only (static)
---@field fixedDeltaTime number (static)
---@field frameCount integer read-only (static)
---@field realtimeSinceStartup number read-only (static)
---@field time number read-only (static)
---@field timeScale number (static)
---@field unscaledDeltaTime number read-only (static)
---@field unscaledTime number read-only (static)
Engine.Time = {}

---@class Engine.TimeOfDaySky : Engine.Behaviour
---@field dayColor Engine.Gradient
---@field hour number
---@field instance Engine.TimeOfDaySky read-only (static)
---@field nightColor Engine.Gradient
---@field skyColor Engine.Color read-only
---@field sunVisibility number read-only
Engine.TimeOfDaySky = {}

---@class Engine.Transform : Engine.Component
---@field childCount integer read-only
---@field localPosition Engine.Vector3
---@field localRotation Engine.Quaternion
---@field localScale Engine.Vector3
---@field lossyScale Engine.Vector3 read-only
---@field parent Engine.Transform
---@field position Engine.Vector3
---@field rotation Engine.Quaternion
Engine.Transform = {}

---@param p1 string
---@return Engine.Transform
function Engine.Transform:Find(p1) end

---@param p1 integer
---@return Engine.Transform
function Engine.Transform:GetChild(p1) end

---@return integer
function Engine.Transform:GetSiblingIndex() end

---@param p1 Engine.Vector3
---@return Engine.Vector3
function Engine.Transform:InverseTransformPoint(p1) end

---@param p1 Engine.Transform
---@return boolean
function Engine.Transform:IsChildOf(p1) end

function Engine.Transform:SetAsLastSibling() end

---@overload fun(self: Engine.Transform, p1: Engine.Transform, p2: boolean)
---@param p1 Engine.Transform
function Engine.Transform:SetParent(p1) end

---@param p1 integer
function Engine.Transform:SetSiblingIndex(p1) end

---@param p1 Engine.Vector3
---@return Engine.Vector3
function Engine.Transform:TransformPoint(p1) end

---@class Engine.TweenBase : Engine.Behaviour
---@field delay number
---@field duration number
---@field ease integer
---@field elapsed number read-only
---@field finished boolean read-only
---@field ignoreTimeScale boolean
---@field onComplete function
Engine.TweenBase = {}

function Engine.TweenBase:Kill() end

function Engine.TweenBase:Restart() end

Engine.UI = {}

---@class Engine.UI.Button : Engine.UI.Selectable
Engine.UI.Button = {}

---@param p1 function
function Engine.UI.Button:AddClickListener(p1) end

---@param p1 function
---@return boolean
function Engine.UI.Button:RemoveClickListener(p1) end

---@class Engine.UI.Canvas : Engine.Behaviour
---@field scaleFactor number read-only
---@field sortingOrder integer
Engine.UI.Canvas = {}

function Engine.UI.Canvas.ForceUpdateCanvases() end

---@class Engine.UI.CanvasGroup : Engine.Behaviour
---@field alpha number
---@field blocksRaycasts boolean
---@field interactable boolean
Engine.UI.CanvasGroup = {}

---@class Engine.UI.CanvasScaler : Engine.Behaviour
---@field matchWidthOrHeight number
---@field referenceResolution Engine.Vector2
---@field uiScaleMode integer
Engine.UI.CanvasScaler = {}

---@class Engine.UI.Font
---@field Default Engine.UI.Font read-only (static)
---@field name string read-only
Engine.UI.Font = {}

---@class Engine.UI.Graphic : Engine.Behaviour
---@field color Engine.Color
---@field raycastTarget boolean
---@field rectTransform Engine.RectTransform read-only
Engine.UI.Graphic = {}

function Engine.UI.Graphic:SetAllDirty() end

function Engine.UI.Graphic:SetNativeSize() end

function Engine.UI.Graphic:SetVerticesDirty() end

---@class Engine.UI.Image : Engine.UI.Graphic
---@field fillAmount number
---@field fillMethod integer
---@field fillOrigin integer
---@field overrideSprite Engine.Sprite
---@field preserveAspect boolean
---@field sprite Engine.Sprite
---@field type integer
Engine.UI.Image = {}

---@class Engine.UI.Image.Type
---@field Filled integer constant
---@field Simple integer constant
---@field Sliced integer constant
Engine.UI.Image.Type = {}

---@class Engine.UI.InlineText : Engine.UI.Text
---@field spriteResolver function
---@field text string
Engine.UI.InlineText = {}

---@param p1 string
---@param p2 Engine.Sprite
function Engine.UI.InlineText:SetSprite(p1, p2) end

---@class Engine.UI.ListView : Engine.Behaviour
---@field atEnd boolean read-only
---@field content Engine.RectTransform read-only
---@field estimatedHeight number
---@field itemCount integer read-only
---@field maxScroll number read-only
---@field onShowItem function
---@field scrollPosition number
---@field spacing number
---@field stickToEnd boolean
---@field templateOf function
---@field templates Engine.SceneObject[]
Engine.UI.ListView = {}

---@param p1 integer?
function Engine.UI.ListView:Append(p1) end

function Engine.UI.ListView:Clear() end

---@param p1 integer
---@return number
function Engine.UI.ListView:ItemHeight(p1) end

---@param p1 integer
function Engine.UI.ListView:RefreshItem(p1) end

function Engine.UI.ListView:ScrollToEnd() end

---@param p1 integer
function Engine.UI.ListView:SetItemCount(p1) end

---@param p1 integer
---@return Engine.SceneObject
function Engine.UI.ListView:ViewOf(p1) end

---@class Engine.UI.MeshGraphic : Engine.UI.Graphic
Engine.UI.MeshGraphic = {}

function Engine.UI.MeshGraphic:ClearMesh() end

---@class Engine.UI.Outline : Engine.UI.Shadow
Engine.UI.Outline = {}

---@class Engine.UI.RawImage : Engine.UI.Graphic
---@field texture Engine.Texture
Engine.UI.RawImage = {}

---@class Engine.UI.RectMask2D : Engine.Behaviour
Engine.UI.RectMask2D = {}

---@class Engine.UI.ScrollRect : Engine.Behaviour
---@field content Engine.RectTransform
---@field decelerationRate number
---@field elasticity number
---@field horizontal boolean
---@field horizontalNormalizedPosition number
---@field inertia boolean
---@field movementType integer
---@field normalizedPosition Engine.Vector2
---@field scrollSensitivity number
---@field velocity Engine.Vector2
---@field vertical boolean
---@field verticalNormalizedPosition number
---@field viewport Engine.RectTransform
Engine.UI.ScrollRect = {}

---@param p1 function
function Engine.UI.ScrollRect:AddValueChangedListener(p1) end

function Engine.UI.ScrollRect:RemoveAllValueChangedListeners() end

---@param p1 function
---@return boolean
function Engine.UI.ScrollRect:RemoveValueChangedListener(p1) end

function Engine.UI.ScrollRect:StopMovement() end

---@class Engine.UI.ScrollRect.MovementType
---@field Clamped integer constant
---@field Elastic integer constant
---@field Unrestricted integer constant
Engine.UI.ScrollRect.MovementType = {}

---@class Engine.UI.Selectable : Engine.Behaviour
---@field interactable boolean
Engine.UI.Selectable = {}

---@class Engine.UI.Shadow : Engine.Behaviour
---@field effectColor Engine.Color
---@field effectDistance Engine.Vector2
Engine.UI.Shadow = {}

---@class Engine.UI.Slider : Engine.UI.Selectable
---@field maxValue number
---@field minValue number
---@field normalizedValue number
---@field value number
---@field wholeNumbers boolean
Engine.UI.Slider = {}

---@param p1 function
function Engine.UI.Slider:AddValueChangedListener(p1) end

---@param p1 function
---@return boolean
function Engine.UI.Slider:RemoveValueChangedListener(p1) end

---@param p1 number
function Engine.UI.Slider:SetValueWithoutNotify(p1) end

---@class Engine.UI.Text : Engine.UI.Graphic
---@field alignment integer
---@field fontSize integer
---@field fontStyle integer
---@field horizontalOverflow integer
---@field lineSpacing number
---@field preferredHeight number read-only
---@field preferredWidth number read-only
---@field supportRichText boolean
---@field text string
---@field verticalOverflow integer
Engine.UI.Text = {}

---@class Engine.UI.TweenAlpha : Engine.UI.UITweener
---@field from number
---@field to number
---@field value number
Engine.UI.TweenAlpha = {}

---@class Engine.UI.UITweener : Engine.Behaviour
---@field delay number
---@field duration number
---@field tweenFactor number read-only
Engine.UI.UITweener = {}

function Engine.UI.UITweener:PlayForward() end

function Engine.UI.UITweener:PlayReverse() end

function Engine.UI.UITweener:ResetToBeginning() end

---@param p1 number
---@param p2 boolean
function Engine.UI.UITweener:Sample(p1, p2) end

---@class Engine.ValueTween : Engine.TweenBase
---@field from number
---@field onStep function
---@field to number
---@field value number read-only
Engine.ValueTween = {}

---@param p1 Engine.SceneObject
---@param p2 number
---@param p3 number
---@param p4 number
---@param p5 integer
---@param p6 function?
---@param p7 function?
---@return Engine.ValueTween
function Engine.ValueTween.Start(p1, p2, p3, p4, p5, p6, p7) end

---@class Engine.Vector2
---@field magnitude number read-only
---@field x number
---@field y number
Engine.Vector2 = {}

---@param p1 Engine.Vector2
---@return Engine.Vector2
function Engine.Vector2:Add(p1) end

---@param p1 Engine.Vector2
---@return boolean
function Engine.Vector2:Equals(p1) end

---@param p1 number
---@return Engine.Vector2
function Engine.Vector2:Mul(p1) end

---@overload fun(p1: number, p2: number): Engine.Vector2
---@return Engine.Vector2
function Engine.Vector2.New() end

---@param p1 Engine.Vector2
---@return Engine.Vector2
function Engine.Vector2:Sub(p1) end

---@class Engine.Vector3
---@field magnitude number read-only
---@field x number
---@field y number
---@field z number
Engine.Vector3 = {}

---@param p1 Engine.Vector3
---@return Engine.Vector3
function Engine.Vector3:Add(p1) end

---@param p1 Engine.Vector3
---@param p2 Engine.Vector3
---@return number
function Engine.Vector3.Distance(p1, p2) end

---@param p1 Engine.Vector3
---@return boolean
function Engine.Vector3:Equals(p1) end

---@param p1 number
---@return Engine.Vector3
function Engine.Vector3:Mul(p1) end

---@overload fun(p1: number, p2: number, p3: number): Engine.Vector3
---@return Engine.Vector3
function Engine.Vector3.New() end

---@param p1 Engine.Vector3
---@param p2 Engine.Vector3
---@return Engine.Vector3
function Engine.Vector3.Scale(p1, p2) end

---@param p1 Engine.Vector3
---@return Engine.Vector3
function Engine.Vector3:Sub(p1) end

---@class Engine.Volume : Engine.Behaviour
---@field weight number
Engine.Volume = {}

---@class Engine.VolumeComponent
---@field active boolean
---@field overrides boolean
---@field type string
Engine.VolumeComponent = {}

---@class EventData : IEventData
EventData = {}

---@class Events
---@field ApplicationQuit integer constant
---@field AssetManifestError integer constant
---@field DickFull integer constant
---@field DoScript integer constant
---@field DownloadFailByNoNetwork integer constant
---@field DownloadFailByThreeTimes integer constant
---@field DownloadProgress integer constant
---@field DownloadSpeedUpdate integer constant
---@field ExtractFinish integer constant
---@field ExtractProgress integer constant
---@field ExtractStart integer constant
---@field GameInited integer constant
---@field GetHotfixUrlFail integer constant
---@field HotfixCheckFail integer constant
---@field HotfixDownloadFail integer constant
---@field NetNotConnect integer constant
---@field NotInWifi integer constant
---@field ReGetHotfixUrl integer constant
---@field ResourceMgrInited integer constant
---@field RetryUpdate integer constant
---@field ShowDownloadProgress integer constant
---@field ShowMoveProgress integer constant
---@field ShowUpdateText integer constant
---@field StartApp integer constant
---@field StartUpdateProcess integer constant
---@field UpdateFail integer constant
---@field UpdateProgress integer constant
---@field UpdateStart integer constant
---@field UpdateSuccess integer constant
---@field UpdateWithoutWifi integer constant
Events = {}

---@class ExScrollList : ScrollList
ExScrollList = {}

---@class FadeInOut : Engine.Behaviour
---@field fadeSpeed number
---@field maxAlpha number
---@field shaderColorName string
FadeInOut = {}

function FadeInOut:StartFadeInOut() end

function FadeInOut:StopFadeInOut() end

---@class FeatureManager : Engine.Behaviour
---@field rendererData Engine.ForwardRendererData
FeatureManager = {}

---@param p1 boolean
function FeatureManager:ChangeRenderState(p1) end

---@param p1 string
---@return BlockDistortionFeature
function FeatureManager:GetBlockDistortionFeature(p1) end

---@param p1 string
---@return Engine.ScriptableRendererFeature
function FeatureManager:GetFeature(p1) end

---@param p1 string
---@return Engine.VolumeComponent
function FeatureManager:GetVolumeComponent(p1) end

---@param p1 Engine.Material
function FeatureManager:SetBlockDistortionFeature(p1) end

---@param p1 Engine.Material
function FeatureManager:SetRenderMaskFeature(p1) end

---@class FileUtils
FileUtils = {}

---@param p1 string
---@param p2 string
---@return string
function FileUtils.ReadLocalFile(p1, p2) end

---@param p1 string
---@param p2 string
---@param p3 string
---@return boolean
function FileUtils.SaveLocalFile(p1, p2, p3) end

---@class FixedMath
---@field Epsilon integer constant
---@field Half integer constant
---@field MaxFixedNumber integer constant
---@field MinFixedNumber integer constant
---@field One integer constant
---@field OneD number constant
---@field OneF number constant
---@field Pi integer constant
---@field SHIFT_AMOUNT integer constant
---@field TenDegrees integer constant
---@field TwoPi integer constant
FixedMath = {}

---@param p1 integer
---@return integer
function FixedMath.Abs(p1) end

---@param p1 integer
---@param p2 integer
---@return boolean
function FixedMath.AbsLessThan(p1, p2) end

---@param p1 integer
---@param p2 integer
---@return boolean
function FixedMath.AbsMoreThan(p1, p2) end

---@param p1 integer
---@param p2 integer
---@return integer
function FixedMath.Add(p1, p2) end

---@param p1 integer
---@return integer
function FixedMath.Ceil(p1) end

---@param p1 integer
---@return integer
function FixedMath.CeilToInt(p1) end

---@param p1 integer
---@param p2 integer
---@param p3 integer
---@return integer
function FixedMath.Clamp(p1, p2, p3) end

---@overload fun(p1: number): integer
---@overload fun(p1: integer, p2: integer): integer
---@param p1 integer
---@return integer
function FixedMath.Create(p1) end

---@param p1 integer
---@param p2 integer
---@return integer
function FixedMath.Div(p1, p2) end

---@param p1 integer
---@return boolean
function FixedMath.EqualZero(p1) end

---@param p1 integer
---@return integer
function FixedMath.Floor(p1) end

---@param p1 integer
---@return string
function FixedMath.GetString(p1) end

---@param p1 integer
---@param p2 integer
---@param p3 integer
---@return integer
function FixedMath.Lerp(p1, p2, p3) end

---@overload fun(p1: integer, p2: integer, p3: integer, p4: integer): integer
---@param p1 integer
---@param p2 integer
---@return integer
function FixedMath.Max(p1, p2) end

---@overload fun(p1: integer, p2: integer, p3: integer, p4: integer): integer
---@param p1 integer
---@param p2 integer
---@return integer
function FixedMath.Min(p1, p2) end

---@param p1 integer
---@param p2 integer
---@return integer
function FixedMath.Mod(p1, p2) end

---@param p1 integer
---@return boolean
function FixedMath.MoreThanEpsilon(p1) end

---@param p1 integer
---@param p2 integer
---@param p3 integer
---@return integer
function FixedMath.MoveTowards(p1, p2, p3) end

---@param p1 integer
---@param p2 integer
---@return integer
function FixedMath.Mul(p1, p2) end

---@param p1 integer
---@param p2 integer
---@return integer
function FixedMath.Normalized(p1, p2) end

---@param p1 integer
---@param p2 integer
---@return integer
function FixedMath.Remainder(p1, p2) end

---@param p1 integer
---@return integer
function FixedMath.Round(p1) end

---@param p1 integer
---@return integer
function FixedMath.RoundToInt(p1) end

---@param p1 integer
---@return integer
function FixedMath.Sign(p1) end

---@param p1 integer
---@return integer
function FixedMath.Sqrt(p1) end

---@param p1 integer
---@param p2 integer
---@return integer
function FixedMath.Sub(p1, p2) end

---@param p1 integer
---@return number
function FixedMath.ToDouble(p1) end

---@param p1 integer
---@return number
function FixedMath.ToFloat(p1) end

---@param p1 integer
---@return number
function FixedMath.ToFormattedDouble(p1) end

---@param p1 integer
---@return integer
function FixedMath.ToInt(p1) end

---@param p1 integer
---@return number
function FixedMath.ToPreciseFloat(p1) end

---@param p1 integer
---@return integer
function FixedMath.Truncate(p1) end

---@param p1 string
---@return boolean
---@return integer
function FixedMath.TryParse(p1) end

---@class FixedMath.Trig
FixedMath.Trig = {}

---@param p1 integer
---@return integer
function FixedMath.Trig.Cos(p1) end

---@param p1 integer
---@return integer
function FixedMath.Trig.Sin(p1) end

---@param p1 integer
---@return integer
function FixedMath.Trig.SinToCos(p1) end

---@param p1 integer
---@return integer
function FixedMath.Trig.Tan(p1) end

---@class FlyPointData : Engine.Behaviour
FlyPointData = {}

---@class FontSetHelper : Engine.Behaviour
---@field ReplaceFont Engine.UI.Font
---@field Set boolean
---@field Style integer
FontSetHelper = {}

---@class FpsDisplay : Engine.Behaviour
---@field FpsMeasuringDelta number
---@field m_FPS number read-only
FpsDisplay = {}

---@class GameObjCreater
GameObjCreater = {}

---@param p1 Engine.Asset
---@param p2 Engine.Transform
---@return Engine.SceneObject
function GameObjCreater.CreateGameObjWithParent(p1, p2) end

---@class GhostItem : Engine.Behaviour
---@field delayTime number
---@field deleteTime number
---@field duration number
---@field isEnd boolean
---@field startA number
GhostItem = {}

---@class GhostShadow : Engine.Behaviour
---@field color Engine.Color
---@field curGhostIdx integer read-only
---@field delay number
---@field duration number
---@field enable boolean read-only
---@field ghostCount integer read-only (static)
---@field interval number
---@field intervalDis number
---@field isAllEnd boolean read-only
---@field pow number
GhostShadow = {}

---@param p1 Engine.Transform
---@param p2 Engine.Transform
function GhostShadow:InitGhost(p1, p2) end

---@param p1 boolean
function GhostShadow:SetEnable(p1) end

---@param p1 number
---@param p2 number
---@param p3 boolean
---@param p4 Engine.Transform
function GhostShadow:ShowGhostItem(p1, p2, p3, p4) end

---@class GizmosUtils
GizmosUtils = {}

---@param p1 number
---@param p2 number
---@param p3 number
---@param p4 number
---@param p5 number
function GizmosUtils.DrawRect(p1, p2, p3, p4, p5) end

---@class GrassMeshDraw : Engine.Behaviour
---@field count integer read-only
GrassMeshDraw = {}

---@class GzipUtils
GzipUtils = {}

---@param p1 string?
---@return string?
function GzipUtils.Compress(p1) end

---@param p1 string?
---@return string?
function GzipUtils.Decompress(p1) end

---@overload fun(p1: string?, p2: integer): string
---@param p1 string?
---@return string
function GzipUtils.DecompressString(p1) end

---@param p1 string?
---@return string
function GzipUtils.GZipCompressString(p1) end

---@class HorizontalAlign
---@field Left integer constant
---@field Middle integer constant
---@field Right integer constant
HorizontalAlign = {}

---@class HotfixHelper
---@field ForceUpdate boolean (static)
---@field HotFixUrl string (static)
HotfixHelper = {}

---@param p1 integer
---@param p2 integer
---@param p3 function
function HotfixHelper.GetHotfixUrl(p1, p2, p3) end

Hotfixer = {}

---@class Hotfixer.CheckState
---@field CheckFail integer constant
---@field Checking integer constant
---@field Deprecated integer constant
---@field NeedUpdate integer constant
---@field NoUpdate integer constant
---@field None integer constant
Hotfixer.CheckState = {}

---@class Hotfixer.CompletedEventArg
---@field MoveFilesFail integer constant
---@field SaveVersionFail integer constant
---@field Success integer constant
Hotfixer.CompletedEventArg = {}

---@class Hotfixer.MoveEventArg
---@field Begin integer constant
---@field End integer constant
---@field Progress integer constant
Hotfixer.MoveEventArg = {}

---@class Hotfixer.UpdateState
---@field None integer constant
---@field UpdateFail integer constant
---@field UpdateProgress integer constant
---@field UpdateSuccess integer constant
---@field Updating integer constant
Hotfixer.UpdateState = {}

---@class HttpHelper
HttpHelper = {}

---@param p1 string
---@param p2 string
---@param p3 string?
---@param p4 function
function HttpHelper.PostAsync(p1, p2, p3, p4) end

---@param p1 string
---@param p2 string
---@return string
function HttpHelper.PostDataToUrl(p1, p2) end

---@param p1 string
---@param p2 string
---@return string
function HttpHelper.PostJsonToUrl(p1, p2) end

---@class IEventData
IEventData = {}

---@return IEventData
function IEventData:DeepCopy() end

---@return string
function IEventData:GetEventName() end

---@return integer
function IEventData:GetEventType() end

---@return number
function IEventData:GetTimeStamp() end

---@class IEventMgr
IEventMgr = {}

---@param p1 integer
---@param p2 boolean
---@return boolean
function IEventMgr:AbortEvent(p1, p2) end

---@param p1 integer
---@param p2 function
---@return boolean
function IEventMgr:AddListener(p1, p2) end

---@param p1 IEventData
---@return boolean
function IEventMgr:QueueEvent(p1) end

---@param p1 integer
---@return boolean
function IEventMgr:QueueSimpleEvent(p1) end

---@param p1 integer
---@param p2 function
---@return boolean
function IEventMgr:RemoveListener(p1, p2) end

---@param p1 IEventData
---@return boolean
function IEventMgr:TriggerEvent(p1) end

---@param p1 integer
---@return boolean
function IEventMgr:Update(p1) end

---@class IResourceMgr
---@field AssetBundleManifest Engine.AssetBundleManifest read-only
IResourceMgr = {}

function IResourceMgr:Clear() end

---@param p1 string
---@return string
function IResourceMgr:GetBundleFile(p1) end

---@param p1 string
---@return string
function IResourceMgr:GetBundleFileName(p1) end

---@param p1 string?
---@param p2 function?
---@return boolean
function IResourceMgr:LoadAsset(p1, p2) end

---@overload fun(self: IResourceMgr, p1: string, p2: function?): boolean
---@param p1 string
---@return Engine.AssetBundle
function IResourceMgr:LoadAssetBundle(p1) end

---@param p1 string?
---@return Engine.Asset
function IResourceMgr:LoadAssetImmediately(p1) end

---@param p1 string?
---@param p2 string?
---@param p3 function?
---@return boolean
function IResourceMgr:LoadAssetInBundle(p1, p2, p3) end

---@param p1 string?
---@param p2 string?
---@return Engine.Asset
function IResourceMgr:LoadAssetInBundleImmediately(p1, p2) end

---@param p1 string?
---@param p2 function?
---@return boolean
function IResourceMgr:LoadSceneBundle(p1, p2) end

---@param p1 string?
---@param p2 function?
---@return boolean
function IResourceMgr:LoadSpriteAsset(p1, p2) end

---@param p1 string?
---@return Engine.Sprite
function IResourceMgr:LoadSpriteAssetImmediately(p1) end

---@param p1 string?
---@param p2 string?
---@param p3 function?
---@return boolean
function IResourceMgr:LoadSpriteInAtlas(p1, p2, p3) end

---@param p1 string?
---@param p2 string?
---@return Engine.Sprite
function IResourceMgr:LoadSpriteInAtlasImmediately(p1, p2) end

function IResourceMgr:Reset() end

---@param p1 string
---@param p2 integer
function IResourceMgr:UnloadAsset(p1, p2) end

---@param p1 string
---@param p2 integer
function IResourceMgr:UnloadAssetBundle(p1, p2) end

---@param p1 string
---@param p2 integer
function IResourceMgr:UnloadSceneBundle(p1, p2) end

---@param p1 string
---@param p2 integer
function IResourceMgr:UnloadSpriteAsset(p1, p2) end

---@class IdUtils
IdUtils = {}

---@return string
function IdUtils.GetNewGuid() end

---@return integer
function IdUtils.GetNewUintId() end

---@class ImageAnimation : Engine.Behaviour
---@field frameInterval number
---@field idx integer
---@field loop boolean
---@field ready boolean
---@field spriteFrames Engine.Sprite[]
ImageAnimation = {}

---@class Jietu : Engine.Behaviour
Jietu = {}

---@class JoyStick : Engine.Behaviour
---@field Radius number
---@field dirImg Engine.UI.Image[]
---@field dragAble boolean read-only
---@field handle Engine.RectTransform
---@field invalidRadius number
---@field lastDir string read-only
---@field onDirChange function
---@field originPosition Engine.Vector2
JoyStick = {}

function JoyStick:InitHandlePos() end

---@param p1 boolean
function JoyStick:SetActive(p1) end

---@param p1 string
function JoyStick:SetDir(p1) end

---@class LocalResMgr : IResourceMgr
---@field StartScenePath string (static)
LocalResMgr = {}

---@param p1 Engine.SceneObject
function LocalResMgr:HideEntity(p1) end

---@return boolean
function LocalResMgr:Init() end

---@param p1 string
---@param p2 Engine.AssetBundle
---@return Engine.Asset
function LocalResMgr:LoadAssetWithBundleImmediately(p1, p2) end

---@return LocalResMgr
function LocalResMgr.New() end

---@overload fun(self: LocalResMgr, p1: string, p2: string, p3: function)
---@param p1 string
---@param p2 function
function LocalResMgr:ShowEntity(p1, p2) end

---@class LogView : Engine.Behaviour
---@field count integer read-only
LogView = {}

---@param p1 integer
---@return string
---@return string
---@return integer
function LogView:GetLine(p1) end

---@class Logger
---@field enabled boolean (static)
Logger = {}

---@param p1 string
function Logger.Log(p1) end

---@param p1 string
function Logger.LogError(p1) end

---@param p1 string
function Logger.LogWarning(p1) end

---@class LuaBehaviour : Engine.Behaviour
LuaBehaviour = {}

---@class LuaConst
---@field baseLuaDir string read-only (static)
---@field bindingLuaDir string read-only (static)
---@field luaDir string read-only (static)
---@field luaResDir string read-only (static)
---@field morvaLuaDir string read-only (static)
---@field onlineLuaDir string read-only (static)
---@field openLuaDebugger boolean read-only (static)
---@field openLuaSocket boolean read-only (static)
---@field osDir string read-only (static)
---@field rootDir string read-only (static)
---@field zbsDir string read-only (static)
LuaConst = {}

---@class LuaMgr
LuaMgr = {}

function LuaMgr:AttachProfiler() end

---@param ... any
function LuaMgr:CallFunction(...) end

function LuaMgr:ChangeLuaSearchPath() end

function LuaMgr:Destroy() end

function LuaMgr:DetachProfiler() end

---@param p1 string
function LuaMgr:DoFile(p1) end

---@return LuaMgr
function LuaMgr.New() end

function LuaMgr:Reload() end

function LuaMgr:StartScriptEngine() end

function LuaMgr:StartTestScriptEngine() end

function LuaMgr:StopScriptEngine() end

---@class LuaValueInfo
---@field Count integer read-only
---@field Text string read-only
---@field TypeName string read-only
LuaValueInfo = {}

---@param ... any
function LuaValueInfo.Of(...) end

---@class MaterialsHelper : Engine.Behaviour
---@field m_loadedMats string[] read-only
MaterialsHelper = {}

---@param p1 string
function MaterialsHelper:SetMaterials(p1) end

function MaterialsHelper:UnLoadMaterials() end

---@class MathUtils
MathUtils = {}

---@param p1 number
---@param p2 integer
---@return number
function MathUtils.Truncate(p1, p2) end

---@class MinMaxRangeAttribute
---@field maxLimit number
---@field minLimit number
MinMaxRangeAttribute = {}

---@param p1 number
---@param p2 number
---@return MinMaxRangeAttribute
function MinMaxRangeAttribute.New(p1, p2) end

---@class MonoColliderStayView : Engine.Behaviour
---@field OnStayAction function
MonoColliderStayView = {}

---@class MonoColliderView : Engine.Behaviour
---@field OnEnterAction function
---@field OnExitAction function
MonoColliderView = {}

---@class MonoDelegateView : Engine.Behaviour
---@field OnAwakeAction function
---@field OnDestroyAction function
---@field OnDisableAction function
---@field OnEnableAction function
---@field OnStartAction function
MonoDelegateView = {}

---@class MonoGameObjectGot : Engine.Component
---@field GameObjects Engine.SceneObject[]
MonoGameObjectGot = {}

---@return Engine.SceneObject[]
function MonoGameObjectGot:GetAllGameObjectArray() end

---@return Engine.SceneObject[]
function MonoGameObjectGot:GetAllGameObjects() end

---@param p1 integer
---@return Engine.SceneObject
function MonoGameObjectGot:GetByIndex(p1) end

---@class MonoTriggerStayView : Engine.Behaviour
---@field OnStayAction function
MonoTriggerStayView = {}

---@class MonoTriggerView : Engine.Behaviour
---@field OnEnterAction function
---@field OnExitAction function
MonoTriggerView = {}

---@class MsgEvent : EventData
---@field Msg string read-only
MsgEvent = {}

---@param p1 string
---@param p2 integer
---@return MsgEvent
function MsgEvent.New(p1, p2) end

---@class MsgType
---@field DATA integer constant
---@field HEARTBEAT integer constant
---@field NETSTATE integer constant
MsgType = {}

---@class NavMeshDataBind : Engine.Behaviour
---@field m_NavMeshData Engine.NavMeshData
NavMeshDataBind = {}

---@class NetPacket : NetPacketBase
NetPacket = {}

---@overload fun(p1: integer): NetPacket
---@param p1 integer
---@param p2 string?
---@return NetPacket
function NetPacket.New(p1, p2) end

---@class NetPacketBase
---@field CmdId integer
---@field Data string?
---@field msgType integer
NetPacketBase = {}

function NetPacketBase:Compress() end

function NetPacketBase:Decompress() end

---@class NetUtils
NetUtils = {}

---@return string
function NetUtils.GetCurIp() end

---@return integer
function NetUtils.GetCurNetReachability() end

---@class NewVirticalText : Engine.Behaviour
---@field WriteLine integer
---@field WriteLinespacing number
---@field spacing number
---@field writeSpacing number
NewVirticalText = {}

OrinFramework = {}

---@class OrinFramework.DownloadComponent : OrinFramework.OrinComponent
---@field CurrentSpeed number read-only
---@field DownloadFailure OrinFramework.DownloadFailureEvent read-only
---@field DownloadStart OrinFramework.DownloadStartEvent read-only
---@field DownloadSuccess OrinFramework.DownloadSuccessEvent read-only
---@field DownloadUpdate OrinFramework.DownloadUpdateEvent read-only
OrinFramework.DownloadComponent = {}

---@overload fun(self: OrinFramework.DownloadComponent, p1: string?, p2: string?, p3: boolean): integer
---@param p1 string?
---@param p2 string?
---@param p3 boolean
---@param p4 any
---@return integer
function OrinFramework.DownloadComponent:AddDownload(p1, p2, p3, p4) end

---@param p1 boolean
function OrinFramework.DownloadComponent:SetDownloadPause(p1) end

---@class OrinFramework.DownloadFailureEvent
OrinFramework.DownloadFailureEvent = {}

---@param p1 function
function OrinFramework.DownloadFailureEvent:Add(p1) end

---@param p1 function
---@return boolean
function OrinFramework.DownloadFailureEvent:Remove(p1) end

---@class OrinFramework.DownloadFailureEventArgs
---@field DownloadPath string read-only
---@field DownloadUri string read-only
---@field ErrorMessage string read-only
---@field SerialId integer read-only
---@field UserData any read-only
OrinFramework.DownloadFailureEventArgs = {}

---@class OrinFramework.DownloadStartEvent
OrinFramework.DownloadStartEvent = {}

---@param p1 function
function OrinFramework.DownloadStartEvent:Add(p1) end

---@param p1 function
---@return boolean
function OrinFramework.DownloadStartEvent:Remove(p1) end

---@class OrinFramework.DownloadStartEventArgs
---@field CurrentLength integer read-only
---@field DownloadPath string read-only
---@field DownloadUri string read-only
---@field SerialId integer read-only
---@field UserData any read-only
OrinFramework.DownloadStartEventArgs = {}

---@class OrinFramework.DownloadSuccessEvent
OrinFramework.DownloadSuccessEvent = {}

---@param p1 function
function OrinFramework.DownloadSuccessEvent:Add(p1) end

---@param p1 function
---@return boolean
function OrinFramework.DownloadSuccessEvent:Remove(p1) end

---@class OrinFramework.DownloadSuccessEventArgs : OrinFramework.DownloadStartEventArgs
OrinFramework.DownloadSuccessEventArgs = {}

---@class OrinFramework.DownloadUpdateEvent
OrinFramework.DownloadUpdateEvent = {}

---@param p1 function
function OrinFramework.DownloadUpdateEvent:Add(p1) end

---@param p1 function
---@return boolean
function OrinFramework.DownloadUpdateEvent:Remove(p1) end

---@class OrinFramework.DownloadUpdateEventArgs : OrinFramework.DownloadStartEventArgs
OrinFramework.DownloadUpdateEventArgs = {}

---@class OrinFramework.Entity : Engine.Behaviour
---@field CachedTransform Engine.Transform read-only
---@field EntityAssetName string read-only
---@field EntityGroup OrinFramework.IEntityGroup read-only
---@field Handle Engine.SceneObject read-only
---@field Id integer read-only
---@field Visible boolean read-only
OrinFramework.Entity = {}

---@class OrinFramework.EntityComponent : OrinFramework.OrinComponent
---@field LoadingCount integer read-only
---@field ShownCount integer read-only
OrinFramework.EntityComponent = {}

---@param p1 integer
---@param p2 boolean
function OrinFramework.EntityComponent:ActiveEntity(p1, p2) end

---@param p1 string
---@param p2 integer
---@param p3 integer
---@param p4 number
---@param p5 number
---@return boolean
function OrinFramework.EntityComponent:AddEntityGroupForLua(p1, p2, p3, p4, p5) end

---@overload fun(self: OrinFramework.EntityComponent, p1: Engine.SceneObject, p2: Engine.SceneObject, p3: string)
---@param p1 Engine.SceneObject
---@param p2 Engine.SceneObject
function OrinFramework.EntityComponent:AttachEntity(p1, p2) end

---@overload fun(self: OrinFramework.EntityComponent, p1: OrinFramework.Entity, p2: any)
---@param p1 Engine.SceneObject
function OrinFramework.EntityComponent:DetachEntity(p1) end

---@param p1 string
---@return OrinFramework.IEntityGroup
function OrinFramework.EntityComponent:GetEntityGroup(p1) end

---@param p1 boolean
function OrinFramework.EntityComponent:HideAllEntity(p1) end

---@param p1 string
function OrinFramework.EntityComponent:HideAllEntityWithGroupName(p1) end

function OrinFramework.EntityComponent:HideAllLoadedEntity() end

---@param p1 string
function OrinFramework.EntityComponent:HideAllLoadedEntityWithoutGroupName(p1) end

function OrinFramework.EntityComponent:HideAllLoadingEntity() end

---@overload fun(self: OrinFramework.EntityComponent, p1: integer)
---@overload fun(self: OrinFramework.EntityComponent, p1: Engine.SceneObject, p2: any)
---@overload fun(self: OrinFramework.EntityComponent, p1: integer, p2: any)
---@param p1 Engine.SceneObject
function OrinFramework.EntityComponent:HideEntity(p1) end

---@param p1 integer
---@return boolean
function OrinFramework.EntityComponent:IsLoading(p1) end

---@overload fun(self: OrinFramework.EntityComponent, p1: string?, p2: string?, p3: function?): integer
---@overload fun(self: OrinFramework.EntityComponent, p1: string?, p2: string?, p3: function?, p4: any): integer
---@param p1 string?
---@param p2 string?
---@return integer
function OrinFramework.EntityComponent:ShowEntity(p1, p2) end

---@param p1 string
---@param p2 string
---@return Engine.SceneObject
function OrinFramework.EntityComponent:ShowEntitySync(p1, p2) end

---@param p1 string
---@param p2 string
---@param p3 Engine.Transform
---@return Engine.SceneObject
function OrinFramework.EntityComponent:ShowEntitySyncWithParent(p1, p2, p3) end

---@class OrinFramework.EventComponent : OrinFramework.OrinComponent
OrinFramework.EventComponent = {}

---@param p1 integer
---@param p2 any
---@param p3 any
function OrinFramework.EventComponent:Fire(p1, p2, p3) end

---@param p1 integer
---@param p2 any
---@param p3 any
function OrinFramework.EventComponent:FireNow(p1, p2, p3) end

---@param ... any
function OrinFramework.EventComponent:Subscribe(...) end

---@param ... any
function OrinFramework.EventComponent:Unsubscribe(...) end

---@class OrinFramework.GameEntry
---@field Download OrinFramework.DownloadComponent read-only (static)
---@field Entity OrinFramework.EntityComponent read-only (static)
---@field Event OrinFramework.EventComponent read-only (static)
---@field ObjectPool OrinFramework.ObjectPoolComponent read-only (static)
---@field ResourceLoad OrinFramework.ResourceLoadComponent read-only (static)
---@field Timer OrinFramework.TimerComponent read-only (static)
---@field WebRequest OrinFramework.WebRequestComponent read-only (static)
---@field WebTexture OrinFramework.WebTextureComponent read-only (static)
OrinFramework.GameEntry = {}

---@param p1 string
---@return OrinFramework.OrinComponent
function OrinFramework.GameEntry.GetComponent(p1) end

function OrinFramework.GameEntry.Shutdown() end

---@class OrinFramework.GameEventArgs
---@field Id integer read-only
OrinFramework.GameEventArgs = {}

---@class OrinFramework.IEntityGroup
---@field EntityCount integer read-only
---@field Handle Engine.SceneObject read-only
---@field InstanceCapacity integer
---@field InstancePriority integer
---@field Name string read-only
OrinFramework.IEntityGroup = {}

---@param p1 integer
---@return boolean
function OrinFramework.IEntityGroup:HasEntity(p1) end

---@class OrinFramework.ObjectPoolComponent : OrinFramework.OrinComponent
---@field Count integer read-only
OrinFramework.ObjectPoolComponent = {}

---@param p1 string
---@return boolean
function OrinFramework.ObjectPoolComponent:DestroyObjectPool(p1) end

---@param p1 string
---@return boolean
function OrinFramework.ObjectPoolComponent:HasObjectPool(p1) end

function OrinFramework.ObjectPoolComponent:Release() end

function OrinFramework.ObjectPoolComponent:ReleaseAllUnused() end

---@class OrinFramework.OrinComponent : Engine.Behaviour
OrinFramework.OrinComponent = {}

function OrinFramework.OrinComponent:ShutDown() end

---@class OrinFramework.ResourceLoadComponent : OrinFramework.OrinComponent
---@field LoadEventCount integer read-only
---@field LoadResourceAgentCount integer read-only
OrinFramework.ResourceLoadComponent = {}

---@param p1 function
---@param p2 Engine.AssetBundle
---@param p3 number
---@param p4 any
function OrinFramework.ResourceLoadComponent:AddLoadEvent(p1, p2, p3, p4) end

---@param p1 string
---@param p2 string
---@param p3 function
function OrinFramework.ResourceLoadComponent:Load(p1, p2, p3) end

---@overload fun(self: OrinFramework.ResourceLoadComponent, p1: string, p2: string): Engine.AssetBundle
---@param p1 string
---@return Engine.AssetBundle
function OrinFramework.ResourceLoadComponent:LoadAssetBundleSync(p1) end

---@param p1 string
---@param p2 string
---@param p3 function
---@param p4 function?
---@param p5 function?
---@param p6 any
function OrinFramework.ResourceLoadComponent:LoadEntity(p1, p2, p3, p4, p5, p6) end

---@return integer
function OrinFramework.ResourceLoadComponent:LoadEventQueueCount() end

---@param p1 string
---@param p2 string
---@param p3 function
function OrinFramework.ResourceLoadComponent:LoadSprite(p1, p2, p3) end

---@param p1 string
---@param p2 string
---@param p3 function
function OrinFramework.ResourceLoadComponent:PreloadAsset(p1, p2, p3) end

---@param p1 string
---@param p2 function
function OrinFramework.ResourceLoadComponent:PreloadAssetBundle(p1, p2) end

function OrinFramework.ResourceLoadComponent:ShutDown() end

---@class OrinFramework.ScriptEventArgs : OrinFramework.GameEventArgs
---@field Data any read-only
OrinFramework.ScriptEventArgs = {}

---@class OrinFramework.TimerComponent : OrinFramework.OrinComponent
---@field TimerCount integer read-only
OrinFramework.TimerComponent = {}

---@param p1 number
---@param p2 number
---@param p3 integer
---@param p4 function?
---@return integer
function OrinFramework.TimerComponent:AddTimer(p1, p2, p3, p4) end

---@param p1 integer
function OrinFramework.TimerComponent:RemoveTimer(p1) end

---@class OrinFramework.WebRequestComponent : OrinFramework.OrinComponent
---@field TotalAgentCount integer read-only
OrinFramework.WebRequestComponent = {}

---@overload fun(self: OrinFramework.WebRequestComponent, p1: string?, p2: string, p3: function): integer
---@overload fun(self: OrinFramework.WebRequestComponent, p1: string?, p2: string?, p3: WWWForm, p4: integer, p5: any, p6: function): integer
---@param p1 string?
---@param p2 function
---@return integer
function OrinFramework.WebRequestComponent:AddWebRequest(p1, p2) end

---@overload fun(self: OrinFramework.WebRequestComponent, p1: string?, p2: string?, p3: WWWForm, p4: integer, p5: any, p6: function): integer
---@param p1 string?
---@param p2 function
---@return integer
function OrinFramework.WebRequestComponent:AddWebTextureRequest(p1, p2) end

function OrinFramework.WebRequestComponent:RemoveAllWebRequests() end

---@param p1 integer
---@return boolean
function OrinFramework.WebRequestComponent:RemoveWebRequest(p1) end

---@class OrinFramework.WebTextureComponent : OrinFramework.OrinComponent
OrinFramework.WebTextureComponent = {}

function OrinFramework.WebTextureComponent:ClearAll() end

---@class OrinFramework.WebTextureImage : Engine.Behaviour
---@field RawImage Engine.RawImage read-only
OrinFramework.WebTextureImage = {}

function OrinFramework.WebTextureImage:ClearShowImage() end

---@param p1 string
function OrinFramework.WebTextureImage:LoadWebTexture(p1) end

---@class ParamSet : Engine.Behaviour
---@field Keys string[]
---@field Values string[]
ParamSet = {}

---@param p1 string
---@param p2 string
function ParamSet:Add(p1, p2) end

---@param p1 string
---@return boolean
function ParamSet:ContainKey(p1) end

---@param p1 string
---@return string
function ParamSet:Get(p1) end

---@class ParticleDelay : Engine.Behaviour
---@field ChangeDelayTime number
---@field Set boolean
ParticleDelay = {}

---@class ParticleDisplay : Engine.Behaviour
ParticleDisplay = {}

---@class PathUtils
---@field MorvaPrefix string constant
---@field OnlinePrefix string constant
PathUtils = {}

---@param p1 string
---@return string
function PathUtils.GetAssetName(p1) end

---@overload fun(p1: string?, p2: string?): string
---@param p1 string?
---@return string
function PathUtils.PathToBundleName(p1) end

---@param p1 string?
---@return string
function PathUtils.ToChannelBundleName(p1) end

---@class PhoneShake : Engine.Behaviour
---@field OnShakeVec function
---@field OnShaked function
PhoneShake = {}

---@param p1 number
function PhoneShake:StartListenShake(p1) end

function PhoneShake:StopListenShake() end

---@class PhysicsObject : Engine.Behaviour
---@field Obstacle boolean
---@field PathBlock boolean
---@field RectHeight number
---@field RectWidth number
---@field Static boolean
---@field Xmin number read-only
---@field Ymin number read-only
PhysicsObject = {}

---@class PhysicsScene : Engine.Behaviour
---@field RectHeight number
---@field RectWidth number
---@field Xmin number read-only
---@field Ymin number read-only
PhysicsScene = {}

---@class PlayParticleOnEnableAndDisable : Engine.Behaviour
---@field delay number
---@field destory boolean
---@field disableTime number
PlayParticleOnEnableAndDisable = {}

---@class PointLightControl : Engine.Behaviour
---@field curSunVisibility number
---@field lightsIntensity number
PointLightControl = {}

---@class PointLightEffectControl : Engine.Behaviour
---@field curSunVisibility number
---@field lightsIntensity Engine.Color
PointLightEffectControl = {}

---@class PolygonImage : Engine.UI.Graphic
---@field edgeWeights PolygonImageEdge read-only
---@field mainTexture Engine.Texture read-only
---@field texture Engine.Texture
PolygonImage = {}

---@param p1 Engine.Vector2
---@param p2 Engine.Camera
---@return boolean
function PolygonImage:IsRaycastLocationValid(p1, p2) end

---@param p1 string[]?
function PolygonImage:SetEdgeWeights(p1) end

---@class PolygonImageEdge
---@field EdgeCount integer read-only
---@field Weights number[]?
PolygonImageEdge = {}

---@return PolygonImageEdge
function PolygonImageEdge.New() end

---@class PrefabLightmapUtil : Engine.Behaviour
PrefabLightmapUtil = {}

---@class ProgressEvent : EventData
---@field CurCnt integer read-only
---@field TotalCnt integer read-only
ProgressEvent = {}

---@param p1 integer
---@param p2 integer
---@param p3 integer
---@return ProgressEvent
function ProgressEvent.New(p1, p2, p3) end

---@class RandomHelper
RandomHelper = {}

---@param p1 integer
---@return string
function RandomHelper.GetFightRange(p1) end

---@param p1 integer
---@param p2 integer
---@return integer
function RandomHelper.RangeInt(p1, p2) end

---@class RectGizoms : Engine.Behaviour
---@field DrawColor Engine.Color
---@field Height number
---@field Width number
RectGizoms = {}

---@class RectTransformUtils
RectTransformUtils = {}

---@param p1 Engine.RectTransform
---@return Engine.Vector2
function RectTransformUtils.GetRealSize(p1) end

---@class RefCounter : Engine.Behaviour
RefCounter = {}

---@return string
function RefCounter:GetFilePath() end

---@param p1 string
function RefCounter:SetFilePath(p1) end

---@class RenderMaskFeature : Engine.ScriptableRendererFeature
---@field Setting RenderMaskSetting read-only
RenderMaskFeature = {}

---@param p1 any
function RenderMaskFeature:AddRenderPasses(p1) end

---@class RenderMaskSetting
---@field Event integer
---@field LayerMask integer
---@field Material Engine.Material
RenderMaskSetting = {}

---@class RenderPipelineAsset
RenderPipelineAsset = {}

---@class RenderToImage : Engine.Behaviour
---@field renderCamera Engine.Camera
---@field renderImage Engine.UI.RawImage
---@field renderTexture Engine.RenderTexture
---@field size number
RenderToImage = {}

---@class ResourceCheck : Engine.Behaviour
ResourceCheck = {}

---@class RoutineHandle
RoutineHandle = {}

SDK = {}

---@class SDK.SDKCallBack
---@field Instance SDK.SDKCallBack read-only (static)
---@field IsSdkInit boolean read-only
---@field OnOpenPhotoLibrary function
---@field OnPasteboardCallback function
---@field OnSdkCallback function
SDK.SDKCallBack = {}

---@param p1 string
---@return string
---@return string
function SDK.SDKCallBack.ParseLoginInfo(p1) end

---@class SDK.SDKWrapper
---@field AppId integer read-only
---@field Channel integer read-only
---@field ChannelName string read-only
---@field GetAppVersion integer read-only
---@field Instance SDK.SDKWrapper read-only (static)
---@field IsHadLogin boolean read-only
---@field IsUseSDKExit boolean read-only
---@field IsUseSDKLogin boolean read-only
---@field MacAddr string read-only
---@field model string read-only
---@field udid string read-only
SDK.SDKWrapper = {}

---@overload fun(self: SDK.SDKWrapper, p1: string, p2: string, p3: string, p4: string, p5: boolean, p6: integer, p7: integer, p8: integer, p9: integer, p10: integer)
---@overload fun(self: SDK.SDKWrapper, p1: string, p2: string, p3: string, p4: string, p5: boolean, p6: integer, p7: integer)
---@param p1 string
---@param p2 string
---@param p3 string
---@param p4 string
---@param p5 boolean
---@param p6 integer
---@param p7 integer
---@param p8 integer
---@param p9 integer
---@param p10 integer
---@param p11 integer
---@param p12 integer
function SDK.SDKWrapper:AddLocalPush(p1, p2, p3, p4, p5, p6, p7, p8, p9, p10, p11, p12) end

---@param p1 string
---@return boolean
function SDK.SDKWrapper:CheckHuganbao(p1) end

function SDK.SDKWrapper:ClearBadge() end

---@param p1 string
---@param p2 string
---@param p3 integer
---@param p4 number
---@param p5 string
---@param p6 string
---@param p7 string
---@param p8 string
---@param p9 string
---@param p10 string
function SDK.SDKWrapper:CustomPay(p1, p2, p3, p4, p5, p6, p7, p8, p9, p10) end

function SDK.SDKWrapper:DelInstallApk() end

---@param p1 string
function SDK.SDKWrapper:DownloadApk(p1) end

function SDK.SDKWrapper:Exit() end

function SDK.SDKWrapper:ExitGame() end

---@return integer
function SDK.SDKWrapper:GetBatteryAndNetState() end

---@return integer
function SDK.SDKWrapper:GetChannel() end

---@return string
function SDK.SDKWrapper:GetCutoutInfo() end

---@return integer
function SDK.SDKWrapper:GetDownloadProgress() end

---@return string
function SDK.SDKWrapper:GetImei() end

---@return string
function SDK.SDKWrapper:GetJPushRID() end

---@param p1 string
---@return string
function SDK.SDKWrapper:GetKeyStringValue(p1) end

---@return string
function SDK.SDKWrapper:GetSystemVersion() end

---@return boolean
function SDK.SDKWrapper:HasAccountCenter() end

---@return boolean
function SDK.SDKWrapper:HasCutout() end

---@return boolean
function SDK.SDKWrapper:HasPluginVoice() end

function SDK.SDKWrapper:InitSdk() end

function SDK.SDKWrapper:InstallApk() end

---@return boolean
function SDK.SDKWrapper:IsEnableVoiceLocalAudio() end

---@return boolean
function SDK.SDKWrapper:IsEnableVoiceRemoteAudio() end

---@param p1 string
---@param p2 string
---@param p3 string
function SDK.SDKWrapper:JoinVoiceChannel(p1, p2, p3) end

function SDK.SDKWrapper:LeaveVoiceChannel() end

function SDK.SDKWrapper:Login() end

function SDK.SDKWrapper:LoginQQ() end

function SDK.SDKWrapper:LoginVisitor() end

function SDK.SDKWrapper:LoginWechat() end

function SDK.SDKWrapper:Logout() end

function SDK.SDKWrapper:OpenCamera() end

function SDK.SDKWrapper:OpenPhotoLibrary() end

function SDK.SDKWrapper:OpenTapTapMoment() end

---@param p1 string
function SDK.SDKWrapper:OpenURL(p1) end

function SDK.SDKWrapper:OpenUserCenter() end

function SDK.SDKWrapper:OpenUserServer() end

---@param p1 string
---@param p2 integer
---@param p3 number
---@param p4 string
---@param p5 string
---@param p6 string
---@param p7 string
---@param p8 string
---@param p9 string
function SDK.SDKWrapper:Pay(p1, p2, p3, p4, p5, p6, p7, p8, p9) end

---@param p1 string
function SDK.SDKWrapper:RemoveLocalPush(p1) end

---@param p1 string
---@param p2 string
function SDK.SDKWrapper:ReportBI(p1, p2) end

function SDK.SDKWrapper:RestartApplication() end

---@param p1 string
function SDK.SDKWrapper:SaveAppStep(p1) end

---@param p1 string
function SDK.SDKWrapper:SaveImageToPhotoLibrary(p1) end

function SDK.SDKWrapper:SdkUserBindPhone() end

---@param p1 boolean
function SDK.SDKWrapper:SetEnableVoiceLocalAudio(p1) end

---@param p1 boolean
function SDK.SDKWrapper:SetEnableVoiceRemoteAudio(p1) end

---@param p1 boolean
function SDK.SDKWrapper:SetSdkVisible(p1) end

---@param p1 string
---@param p2 string
function SDK.SDKWrapper:ShareImage(p1, p2) end

---@param p1 boolean
function SDK.SDKWrapper:ShowCustomerService(p1) end

function SDK.SDKWrapper:ShowRequestStoreReview() end

---@param p1 string
function SDK.SDKWrapper:SubmitExtraData(p1) end

---@class ScaleWithScreen : Engine.Behaviour
---@field StandardSize Engine.Vector2
ScaleWithScreen = {}

ScanCore = {}

---@class ScanCore.CloudTextScan
ScanCore.CloudTextScan = {}

---@param p1 string[]?
---@return integer[]?
function ScanCore.CloudTextScan.CheckMultiText(p1) end

function ScanCore.CloudTextScan.Init() end

---@class ScrollList : Engine.Behaviour
---@field Child Engine.SceneObject
---@field ChildCount integer
---@field HScrollingNeeded boolean read-only
---@field MaxPerLine integer
---@field OnItemCreate function
---@field VScrollingNeeded boolean read-only
---@field ViewPort Engine.Vector2
---@field arrangement integer
---@field childCount integer read-only
---@field columuSpace number
---@field content Engine.RectTransform read-only
---@field endIndex integer read-only
---@field horizontalAlign integer
---@field item Engine.SceneObject
---@field itemSize Engine.Vector2
---@field items Engine.Transform[] read-only
---@field marginBottom number
---@field marginLeft number
---@field marginRight number
---@field marginTop number
---@field maxPerLine integer read-only
---@field onItemRender function
---@field rowSpace number
---@field scrollLineIndex integer read-only
---@field scrollRect Engine.UI.ScrollRect read-only
---@field startIndex integer read-only
---@field startPos Engine.Vector2 read-only
---@field totalCount integer read-only
---@field verticalAlign integer
---@field viewPort Engine.Vector2
ScrollList = {}

---@param p1 integer
function ScrollList:AddChild(p1) end

function ScrollList:BackBottom() end

function ScrollList:BackTop() end

---@param p1 integer
function ScrollList:FocusOnItem(p1) end

function ScrollList:Init() end

---@param p1 Engine.Vector2
function ScrollList:OnValueChanged(p1) end

function ScrollList:ReBuild() end

function ScrollList:RefreshViewItem() end

---@param p1 integer
function ScrollList:RemoveChild(p1) end

---@param p1 integer
function ScrollList:SetArrangement(p1) end

---@param p1 integer
---@param p2 boolean?
function ScrollList:SetChildCount(p1, p2) end

---@param p1 integer
function ScrollList:SetHorizontal(p1) end

---@param p1 Engine.SceneObject
function ScrollList:SetItem(p1) end

---@param p1 integer
function ScrollList:SetMaxPerLine(p1) end

---@param p1 Engine.Vector2
function ScrollList:SetSizeDelta(p1) end

---@param p1 integer
function ScrollList:SetVerticle(p1) end

---@param p1 Engine.Vector2
function ScrollList:SetViewPort(p1) end

---@class ScrollPage : Engine.Behaviour
---@field CurIndex integer read-only
---@field IsVertical boolean
---@field OnBeginDragEvent function
---@field OnCenterChange function
---@field OnEndDragEvent function
---@field OnPageChange function
---@field PerPageItemCount integer
---@field Smooting number
---@field TotalIndex integer read-only
---@field TotalItemCnt integer
ScrollPage = {}

function ScrollPage:BtnLeftGo() end

function ScrollPage:BtnRightGo() end

function ScrollPage:Init() end

---@param p1 integer
function ScrollPage:MoveToIndex(p1) end

function ScrollPage:ResetPage() end

---@param p1 number
function ScrollPage:SetEasyTurn(p1) end

---@class SdkUtils
---@field IsInit boolean read-only (static)
SdkUtils = {}

function SdkUtils.InitSdkSystem() end

---@param p1 function?
function SdkUtils.SetOpenPhotoLibrary(p1) end

---@param p1 function?
function SdkUtils.SetPasteboardHandler(p1) end

---@param p1 function?
function SdkUtils.SetSdkCallbackHandler(p1) end

---@return SDK.SDKWrapper
function SdkUtils.getWrapper() end

---@class SensitiveWordUtils
---@field QueryFlag integer constant
SensitiveWordUtils = {}

---@param p1 string
---@return string?
function SensitiveWordUtils.FindFirst(p1) end

---@param p1 string
---@return string[]
function SensitiveWordUtils.GetSensitiveWord(p1) end

---@param p1 string
---@return boolean
function SensitiveWordUtils.Init(p1) end

---@param p1 string
---@return boolean
function SensitiveWordUtils.IsContaintSensitiveWord(p1) end

---@param p1 string
---@param p2 string
---@return string
function SensitiveWordUtils.ReplaceSensitiveWord(p1, p2) end

---@param p1 string
function SensitiveWordUtils.UpdateSensitveWordBitFile(p1) end

---@class Settings
---@field AirDistortionMaterial Engine.Material
---@field Event integer
Settings = {}

---@class SimpleEventData : EventData
SimpleEventData = {}

---@param p1 integer
---@return SimpleEventData
function SimpleEventData.New(p1) end

---@class SocketClient : SocketClientBase
---@field OnGetMsg function
SocketClient = {}

function SocketClient:Dispose() end

---@param p1 integer
function SocketClient:Init(p1) end

---@return SocketClient
function SocketClient.New() end

---@param p1 NetPacket
function SocketClient:Send(p1) end

---@class SocketClientBase
---@field Host string read-only
---@field OnConnectTimeOut function
---@field OnConnected function
---@field OnDisconneted function
---@field OnGetMsg function
---@field Port integer read-only
---@field _networkStatus integer read-only
---@field _socketType integer read-only
SocketClientBase = {}

---@param p1 string?
---@param p2 integer
function SocketClientBase:Connect(p1, p2) end

---@param p1 string
function SocketClientBase:Disconnect(p1) end

---@return boolean
function SocketClientBase:IsConnected() end

---@param p1 NetPacketBase
function SocketClientBase:SendBase(p1) end

function SocketClientBase:SendHeartBeat() end

function SocketClientBase:Update() end

---@class SocketClientBase.NetworkStatus
---@field CLOSED integer constant
---@field CONNECTED integer constant
---@field CONNECTING integer constant
---@field DISCONNECTED integer constant
---@field ERROR integer constant
---@field KICK integer constant
---@field NONE integer constant
---@field TIMEOUT integer constant
SocketClientBase.NetworkStatus = {}

---@class SphereGizmos : Engine.Behaviour
---@field Center Engine.Vector3
---@field DrawColor Engine.Color
---@field Radius number
SphereGizmos = {}

---@class StringUtils
StringUtils = {}

---@param p1 string
---@return boolean
function StringUtils.ContainChineseMark(p1) end

---@param p1 string
---@return boolean
function StringUtils.ContainEmoj(p1) end

---@param ... any
function StringUtils.ParseDictionary(...) end

---@class TOD_RainAndShow : Engine.Behaviour
---@field CurTime number read-only
---@field Emissions number[]
---@field Enabled boolean
---@field FadeTime number
---@field Pars Engine.ParticleSystem[]
---@field isChange boolean read-only
---@field isStop boolean read-only
TOD_RainAndShow = {}

---@param p1 boolean
function TOD_RainAndShow:Play(p1) end

---@param p1 boolean
function TOD_RainAndShow:Stop(p1) end

---@class TOD_SkyMgr : Engine.Behaviour
---@field sky Engine.TimeOfDaySky
TOD_SkyMgr = {}

---@return number
function TOD_SkyMgr:GetCurHour() end

---@param p1 number
function TOD_SkyMgr:SetCurHour(p1) end

---@class TOD_SkyPresetCreation
TOD_SkyPresetCreation = {}

---@return Engine.Gradient
function TOD_SkyPresetCreation.CreateGradient() end

---@overload fun(p1: number, p2: number, p3: number, p4: number): Engine.Keyframe
---@param p1 number
---@param p2 number
---@return Engine.Keyframe
function TOD_SkyPresetCreation.CreateKey(p1, p2) end

---@param p1 string
---@return Engine.Color
function TOD_SkyPresetCreation.GetColor(p1) end

---@class TextGradientColor : Engine.Behaviour
---@field bottomColor Engine.Color
---@field topColor Engine.Color
TextGradientColor = {}

---@class TextListView : Engine.Behaviour
---@field lines TextListViewData[] read-only
---@field listView Engine.UI.ListView read-only
TextListView = {}

---@param p1 string
---@return integer
function TextListView:AddLine(p1) end

---@class TextListViewData
---@field Height number
---@field TextData string
TextListViewData = {}

---@class ToolsUtil
ToolsUtil = {}

---@param p1 integer
---@return integer
function ToolsUtil.GetAudioRolloffModeType(p1) end

---@param p1 function?
---@param p2 number
---@param p3 number
---@param p4 number
---@param p5 function?
function ToolsUtil.TweenToByFloat(p1, p2, p3, p4, p5) end

---@class TweenAlphaUGUI : Engine.UI.UITweener
---@field IncludeChildren boolean
---@field alpha number
---@field from number
---@field to number
---@field value number
TweenAlphaUGUI = {}

---@param p1 Engine.SceneObject
---@param p2 number
---@param p3 number
---@param p4 number?
---@return TweenAlphaUGUI
function TweenAlphaUGUI.Begin(p1, p2, p3, p4) end

function TweenAlphaUGUI:SetEndToCurrentValue() end

function TweenAlphaUGUI:SetStartToCurrentValue() end

---@class TweenButton : Engine.Behaviour
TweenButton = {}

---@class UGUIClickListener : Engine.Behaviour
---@field onClick function
UGUIClickListener = {}

---@param p1 Engine.SceneObject
---@return UGUIClickListener
function UGUIClickListener.Get(p1) end

---@class UGUIEventListener : Engine.Behaviour
---@field LongTapTime number
---@field onClick function
---@field onDown function
---@field onDrag function
---@field onDragBegin function
---@field onDragEnd function
---@field onEnter function
---@field onExit function
---@field onLongTap function
---@field onScroll function
---@field onSelect function
---@field onSubmit function
---@field onUp function
---@field onUpdateSelect function
UGUIEventListener = {}

---@param p1 Engine.SceneObject
---@return UGUIEventListener
function UGUIEventListener.Get(p1) end

---@param p1 number
function UGUIEventListener:SetLongTapTime(p1) end

---@class UGUIFollowtarget : Engine.Behaviour
---@field Target Engine.Transform
UGUIFollowtarget = {}

---@param p1 Engine.Camera
function UGUIFollowtarget:SetCam(p1) end

---@param p1 Engine.RectTransform
function UGUIFollowtarget:SetCanvasTrans(p1) end

---@param p1 Engine.Transform
function UGUIFollowtarget:SetTarget(p1) end

---@class UGUILongTapListener : Engine.Behaviour
---@field LongTapTime number
---@field onLongTap function
UGUILongTapListener = {}

---@param p1 Engine.SceneObject
---@return UGUILongTapListener
function UGUILongTapListener.Get(p1) end

---@param p1 number
function UGUILongTapListener:SetLongTapTime(p1) end

---@class UIInputOnGUI : Engine.Behaviour
UIInputOnGUI = {}

UISpriteDefine = {}

---@class UISpriteDefine.Simple
---@field UI_Fill_Orange string constant
---@field UI_Frame_Transparent string constant
UISpriteDefine.Simple = {}

---@class UIWidgetContainer : Engine.Behaviour
UIWidgetContainer = {}

---@class UguiScaler : Engine.Behaviour
---@field Factor Engine.Vector2
---@field Start boolean
UguiScaler = {}

---@class VerticalAlign
---@field Bottom integer constant
---@field Middle integer constant
---@field Top integer constant
VerticalAlign = {}

---@class VillageImageScale : Engine.Behaviour
VillageImageScale = {}

---@class WWWForm
WWWForm = {}

---@param p1 string
---@param p2 string
function WWWForm:AddField(p1, p2) end

---@return WWWForm
function WWWForm.New() end

---@class WorldFog : Engine.Behaviour
---@field m_Alpha number read-only
---@field m_Bool boolean read-only
---@field m_Path string read-only
---@field texture Engine.Texture read-only
WorldFog = {}

---@param p1 integer
---@param p2 integer
---@param p3 number
---@param p4 integer
---@param p5 number
---@param p6 number
function WorldFog:InitParams(p1, p2, p3, p4, p5, p6) end

---@param p1 string
---@param p2 integer
---@return Engine.Vector3[]
function WorldFog:LoadJson(p1, p2) end

---@param p1 Engine.Vector3[]
function WorldFog:UpdateNodes(p1) end

---@class WorldPosHud : Engine.Behaviour
---@field alphaCurve Engine.AnimationCurve
---@field ambigiousFont Engine.UI.Font
---@field applyGradient boolean
---@field counter integer read-only
---@field effect integer
---@field effectColor Engine.Color
---@field fontSize integer
---@field fontStyle integer
---@field gradienBottom Engine.Color
---@field gradientTop Engine.Color
---@field hudTextDepth integer
---@field isVisible boolean read-only
---@field maxTextCount integer
---@field offsetCurve Engine.AnimationCurve
---@field scaleCurve Engine.AnimationCurve
---@field spacing number
---@field trueTypeFont Engine.UI.Font
WorldPosHud = {}

---@overload fun(self: WorldPosHud, p1: string, p2: Engine.Color, p3: number, p4: Engine.Vector3, p5: Engine.Transform, p6: Engine.Vector2, p7: Engine.Vector2): boolean
---@param p1 number
---@param p2 Engine.Color
---@param p3 number
---@param p4 Engine.Vector3
---@param p5 Engine.Transform
---@param p6 Engine.Vector2
---@param p7 Engine.Vector2
---@return boolean
function WorldPosHud:Add(p1, p2, p3, p4, p5, p6, p7) end

---@class Zoom : Engine.Behaviour
---@field edgeFactor number
---@field pos Engine.Vector2
---@field size number
---@field zoomFactor number
Zoom = {}

---@param p1 number
---@param p2 number
function Zoom:SetPos(p1, p2) end

