-- The sample game's entry: the shell runs this file, then calls Main().

-- The game's log helper; the developer hooks of the shell call it too.
function Log(...)
    local parts = {}
    for i = 1, select("#", ...) do parts[i] = tostring((select(i, ...))) end
    Engine.Log.Info(table.concat(parts, " "))
end

local Util = require("Base.Common.Util")
local Proto = require("Base.Common.Proto")

local frames = 0

-- The content release these scripts belong to; the demo publishes release 2 with this line changed.
local ContentRelease = 1

function Main()
    Log("Main: sample game starting, edition", AppMgr.IsMorva and "Morva" or "Online", "version", AppConst.DllVersion,
        "content release", ContentRelease, "content version", AppMgr.GetLocalVersion())

    -- cjson: a settings record out and back.
    local cjson = require("cjson")
    local text = cjson.encode({ hero = "Aren", level = 3, tags = { "swift", "brave" } })
    local back = cjson.decode(text)
    Log("cjson:", text, "->", back.hero, back.level, #back.tags)

    -- lpeg: split a "key=value;..." line.
    Log("lpeg:", Util.DescribePairs("hp=120;mp=45;name=Aren"))

    -- pb: a message through a descriptor made here.
    local decoded = Proto.RoundTrip("你好, Halvor", 3)
    Log("pb:", decoded.text, decoded.count)

    -- The edition's own scripts.
    local GameStart = require("Game.GameStart")
    GameStart.Run()

    -- A resource load through the resource manager.
    local mgr = AppMgr.ResourceMgr
    if mgr then
        local bundleName = PathUtils.PathToBundleName("Base/Text/Tips")
        local bundle = mgr:LoadAssetBundle(bundleName)
        if bundle then
            local tips = bundle:LoadAsset("Tips")
            Log("resource:", bundleName, "opened;", tips and ("first tip: " .. Util.FirstLine(tips.text)) or "no Tips asset")
            mgr:UnloadAssetBundle(bundleName, 1)
        else
            Log("resource:", bundleName, "did not open")
        end
    else
        Log("resource: no resource manager in this run")
    end

    -- An entity shown from its bundle, then hidden back into its group's pool.
    local entities = OrinFramework.GameEntry.Entity
    if entities and mgr then
        entities:AddEntityGroupForLua("Hero", 4, 0, 60, 60)
        entities:ShowEntity("Prefabs/Hero", "Hero", function(hero, userData)
            Log("entity: shown", hero.name, "with", userData, "children", hero.transform.childCount)
            coroutine.start(function()
                coroutine.wait(0.5)
                entities:HideEntity(hero)
                Log("entity: hidden, active", hero.activeSelf)
            end)
        end, "the first hero")
    else
        Log("entity: no entity component or resource manager in this run")
    end

    -- The game server, when there is one to talk to.
    local port = tonumber(os.getenv("HALVOR_DEMO_GAME_PORT") or "")
    if port then
        require("Base.Net.GameLink").Start("127.0.0.1", port)
    else
        Log("net: no game server in this run")
    end

    -- Timers from the framework, and a routine on the frame clock.
    local timers = OrinFramework.GameEntry.Timer
    if timers then
        local ticks = 0
        timers:AddTimer(0.5, 0.5, 3, function()
            ticks = ticks + 1
            Log("timer: tick", ticks, "at", string.format("%.2f", Engine.Time.time))
        end)
    else
        Log("timer: no timer component in this run")
    end
    -- The game's first screen; the loading screen goes once the game reports itself up.
    require("Base.Common.GameScreen").Show()
    AppMgr.OnGameInited()

    coroutine.start(function()
        coroutine.wait(1)
        Log("routine: one second later, frame", Engine.Time.frameCount)
        coroutine.step(10)
        Log("routine: ten frames after that")
    end)
end

function Update(deltaTime)
    frames = frames + 1
    require("Base.Common.WorldScene").Update()
    if frames == 60 then Log("Update: 60 frames, last frame took", string.format("%.3f", deltaTime), "s") end
end
