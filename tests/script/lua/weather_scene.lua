-- A rainy evening seen from above: rain that fades in, the sky's hour, a lamp that lights as the sun
-- goes, and a hero who walks to a clicked point around a wall leaving afterimages. Run by the shell's
-- script mode with --frames and --screenshot; prints "weather scene ok" when the hero arrived.
local E = Engine

local eye = E.SceneObject.New("WorldCamera")
eye.transform.position = E.Vector3(0, 20, 0)
eye.transform.rotation = E.Quaternion.Euler(90, 0, 0)
local camera = eye:AddComponent("Camera")
camera.orthographicSize = 8
camera.backgroundColor = E.Color(0.12, 0.14, 0.2, 1)

-- A flat quad lying on the ground, centred at (x, z), of the given size and colour.
local flat = E.Quaternion.Euler(90, 0, 0)
local function Slab(name, x, z, w, d, color, y)
    local o = E.SceneObject.New(name)
    o.transform.position = E.Vector3(x, y or 0, z)
    o.transform.rotation = flat
    o.transform.localScale = E.Vector3(w, d, 1)
    o:AddComponent("MeshFilter").sharedMesh = E.Mesh.Quad()
    local m = E.Material(name, "UI/Default")
    m:SetColor("_Color", color)
    o:AddComponent("MeshRenderer").sharedMaterials = { m }
    return o
end

Slab("Ground", 0, 0, 20, 12, E.Color(0.25, 0.35, 0.2, 1), -0.1)
Slab("Wall", 0, -1, 1, 8, E.Color(0.45, 0.4, 0.35, 1))

local map = E.SceneObject.New("Map")
map:AddComponent("NavMeshDataBind").m_NavMeshData =
    E.NavMeshData.Build(E.NavRect(0, 0, 20, 12), { E.NavRect(0, -1, 1, 8) }, 0.3)

local skyObject = E.SceneObject.New("Sky")
skyObject:AddComponent("TimeOfDaySky")
skyObject:AddComponent("TOD_SkyMgr"):SetCurHour(19)

local lamp = E.SceneObject.New("Lamp")
local light = lamp:AddComponent("Light")
light.intensity = 2
lamp:AddComponent("PointLightControl")

local rainObject = E.SceneObject.New("Rain")
rainObject.transform.position = E.Vector3(0, 5, 0)
local drops = E.SceneObject.New("Drops", rainObject.transform)
local emitter = drops:AddComponent("ParticleSystem")
emitter.rateOverTime = 300
emitter.startLifetime = 0.6
emitter.startSize = 0.12
emitter.startColor = E.Color(0.7, 0.8, 1, 0.8)
emitter.shapeBox = E.Vector3(20, 0, 12)
drops:AddComponent("ParticleSystemRenderer")
drops:GetComponent("MeshRenderer").sharedMaterials = { E.Material("Rain", "UI/Default") }
local rain = rainObject:AddComponent("TOD_RainAndShow")
rain.FadeTime = 1
rain:Play(true)

local hero = E.SceneObject.New("Hero")
hero.transform.position = E.Vector3(-3.5, 0, 0)
local body = E.SceneObject.New("Body", hero.transform)
body.transform.rotation = flat
body.transform.localScale = E.Vector3(0.8, 0.8, 1)
local skin = body:AddComponent("SkinnedMeshRenderer")
local move = hero:AddComponent("ClickToMove1")
move.speed = 6
local marker = Slab("HeroMark", -3.5, 0, 0.8, 0.8, E.Color(0.9, 0.2, 0.2, 1), 0.2)
local ghosts = hero:AddComponent("GhostShadow")
ghosts:InitGhost(nil, nil)
ghosts:SetEnable(true)

-- The player clicks the far side of the wall on the first frames.
local frame = 0
local target = E.Vector3(3.5, 0, 0)
function Update()
    frame = frame + 1
    if frame == 2 then
        local screen = camera:WorldToScreenPoint(target)
        E.Input.SetMousePosition(E.Vector2(screen.x, screen.y))
        E.Input.SetMouseButton(0, true)
    elseif frame == 3 then
        E.Input.SetMouseButton(0, false)
    end
    local p = hero.transform.position
    marker.transform.position = E.Vector3(p.x, 0.2, p.z)
    if frame > 3 and not reported and not move.agent.hasPath then
        reported = true
        local arrived = E.Vector3.Distance(p, target) < 0.05
        local raining = emitter.rateOverTime > 0 and emitter.particleCount > 0
        print((arrived and raining and light.intensity > 1.9) and "weather scene ok" or "weather scene FAILED")
    end
end
