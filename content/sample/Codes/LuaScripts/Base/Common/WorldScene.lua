-- The small world under the game screen, seen from above through its own camera: a lit tiled ground
-- with grass, a fogged band at the top that opens as the hero walks in, two walls on the navigation
-- mesh, rain fading in at the sky's hour 19 with a lamp burning against the dusk, and a hero who walks
-- to a clicked point around the walls leaving afterimages, with a burst of sparks where he arrives.
-- The D key shows and hides the debugging window and the debug view, which outlines the area, the
-- walls and the lamp's reach and draws the hero's path.
local WorldScene = {}

local E = Engine

-- The ground is the x-z plane (y up); the camera looks down with +z at the top of the screen.
local flat = E.Quaternion.Euler(90, 0, 0) -- lays a drawing of the x-y plane on the ground
local Area = { width = 11, depth = 19 }
local Walls = { { x = -1, z = -3, width = 8, depth = 0.8 }, { x = 1, z = 1.5, width = 8, depth = 0.8 } }
local Fog = { cols = 12, rows = 6, bottom = 4 } -- cells one unit square, from x = -6 and z = Fog.bottom
-- Sorting orders. The ghosts draw at 0 with the fog, which lies a little lower and so goes under them;
-- the hero (a skinned mesh) over both.
local Order = { ground = -3, grass = -2, walls = -1, fog = 0, hero = 1, lamp = 12, sparks = 18, rain = 30 }
local Start, Camp = E.Vector3(-2, 0, -8.5), E.Vector3(2, 0, 6.5)
local LampAt = E.Vector3(-4, 0, -6)

local root, camera, hero, move, ghosts, model, bones, sparks, effect, light, fog, debugger -- bones by name
local path, arrived, lastCell, lastAt, opened, walking, clickHeld, walkIn = nil, false, -1, nil, 0, false, false, true

local function Material(name, shader, color)
    local m = E.Material(name, shader or "UI/Default")
    m:SetColor("_Color", color or E.Color(1, 1, 1, 1))
    return m
end

local function Drawn(name, parent, mesh, material, order)
    local o = E.SceneObject.New(name, parent.transform)
    o:AddComponent("MeshFilter").sharedMesh = mesh
    local r = o:AddComponent("MeshRenderer")
    r.sharedMaterials = { material }
    r.sortingOrder = order
    return o, r
end

-- A particle system on its own object, drawn with `material` at sorting order `order`.
local function Particles(name, parent, material, order)
    local o = E.SceneObject.New(name, parent.transform)
    local p = o:AddComponent("ParticleSystem")
    o:AddComponent("ParticleSystemRenderer")
    local r = o:GetComponent("MeshRenderer")
    r.sharedMaterials = { material }
    r.sortingOrder = order
    return p
end

-- Adds a rectangle (centre, size) of one colour to mesh lists, every vertex on `bone`.
local function AddRect(lists, bone, cx, cy, w, h, color)
    local base = #lists.vertices
    local x0, x1, y0, y1 = cx - w / 2, cx + w / 2, cy - h / 2, cy + h / 2
    for _, v in ipairs({ { x0, y0, 0, 1 }, { x0, y1, 0, 0 }, { x1, y1, 1, 0 }, { x1, y0, 1, 1 } }) do
        lists.vertices[#lists.vertices + 1] = E.Vector3(v[1], v[2], 0)
        lists.uv[#lists.uv + 1] = E.Vector2(v[3], v[4])
        lists.colors[#lists.colors + 1] = color
        lists.bones[#lists.bones + 1] = bone
    end
    for _, i in ipairs({ 0, 1, 2, 0, 2, 3 }) do lists.triangles[#lists.triangles + 1] = base + i end
end

-- Adds an ellipse of one colour as a fan of eight triangles.
local function AddDisc(lists, bone, cx, cy, rx, ry, color)
    local base = #lists.vertices
    lists.vertices[#lists.vertices + 1] = E.Vector3(cx, cy, 0)
    lists.uv[#lists.uv + 1] = E.Vector2(0.5, 0.5)
    lists.colors[#lists.colors + 1] = color
    lists.bones[#lists.bones + 1] = bone
    for k = 0, 7 do
        local a = k * math.pi / 4
        lists.vertices[#lists.vertices + 1] = E.Vector3(cx + math.cos(a) * rx, cy + math.sin(a) * ry, 0)
        lists.uv[#lists.uv + 1] = E.Vector2(0.5 + math.cos(a) / 2, 0.5 + math.sin(a) / 2)
        lists.colors[#lists.colors + 1] = color
        lists.bones[#lists.bones + 1] = bone
        local t = lists.triangles
        t[#t + 1], t[#t + 2], t[#t + 3] = base, base + 1 + k, base + 1 + (k + 1) % 8
    end
end

local function Lists() return { vertices = {}, uv = {}, colors = {}, triangles = {}, bones = {} } end

local function MeshOf(lists, name)
    local m = E.Mesh()
    m.name = name
    m.vertices, m.uv, m.colors, m.triangles = lists.vertices, lists.uv, lists.colors, lists.triangles
    return m
end

-- The tiles as one mesh in the x-y plane, checkered by vertex colour, drawn lit.
local function Ground(map)
    local lists = Lists()
    for x = -6, 5 do
        for y = -10, 9 do
            local shade = ((x + y) % 2 == 0) and 0.05 or 0
            AddRect(lists, 0, x + 0.5, y + 0.5, 1, 1, E.Color(0.35 + shade, 0.3 + shade, 0.2, 1))
        end
    end
    local o = Drawn("Ground", map, MeshOf(lists, "Ground"), Material("Ground", "Custom/Lit"), Order.ground)
    o.transform.localPosition = E.Vector3(0, 0, 0.05)
end

local function Grass(map)
    local field = E.SceneObject.New("Grass", map.transform)
    field:AddComponent("MeshRenderer").sortingOrder = Order.grass
    local blade = E.Mesh.Quad()
    local green = Material("Grass", "UI/Default", E.Color(0.3, 0.75, 0.25, 1))
    for i = 0, 599 do
        local b = E.SceneObject.New("Blade", field.transform)
        b.transform.localPosition = E.Vector3((i % 30) * 0.4 - 6 + (i * 7 % 5) * 0.05, math.floor(i / 30) * 0.5 - 9.5, 0)
        b.transform.localScale = E.Vector3(0.08, 0.35, 1)
        b:AddComponent("MeshFilter").sharedMesh = blade
        b:AddComponent("MeshRenderer").sharedMaterials = { green }
    end
    return field:AddComponent("GrassMeshDraw")
end

-- The area and its walls: markers of the map's data, drawn slabs, and the navigation mesh built from them.
local function Walkways(parent)
    local area = E.SceneObject.New("Area", parent.transform)
    local bounds = area:AddComponent("PhysicsScene")
    bounds.RectWidth, bounds.RectHeight = Area.width, Area.depth
    local obstacles = {}
    local stone = Material("Wall", "UI/Default", E.Color(0.5, 0.45, 0.4, 1))
    for i, w in ipairs(Walls) do
        local o = Drawn("Wall" .. i, parent, E.Mesh.Quad(), stone, Order.walls)
        o.transform.position = E.Vector3(w.x, 0, w.z)
        o.transform.rotation = flat
        o.transform.localScale = E.Vector3(w.width, w.depth, 1)
        local marker = o:AddComponent("PhysicsObject")
        marker.RectWidth, marker.RectHeight = w.width, w.depth
        marker.Static, marker.Obstacle, marker.PathBlock = true, true, true
        obstacles[i] = E.NavRect(marker.Xmin + w.width / 2, marker.Ymin + w.depth / 2, w.width, w.depth)
    end
    area:AddComponent("NavMeshDataBind").m_NavMeshData =
        E.NavMeshData.Build(E.NavRect(0, 0, Area.width, Area.depth), obstacles, 0.3)
end

-- A fogged band at the top of the map that opens cell by cell around the hero.
local function FogBand(map)
    local o = E.SceneObject.New("Fog", map.transform)
    o.transform.localPosition = E.Vector3(0, Fog.bottom + Fog.rows / 2, 0)
    o:AddComponent("SpriteRenderer").color = E.Color(0.55, 0.6, 0.7, 1)
    fog = o:AddComponent("WorldFog")
    fog:InitParams(Fog.cols, Fog.rows, 0.02, Order.fog, 2, 0)
    fog:LoadJson("sample", 1)
end

local function OpenAround(cx, cy)
    local nodes = {}
    for dx = -2, 2 do
        for dy = -2, 2 do
            local nx, ny = cx + dx, cy + dy
            if nx >= 0 and nx < Fog.cols and ny >= 0 and ny < Fog.rows and dx * dx + dy * dy <= 5 then
                nodes[#nodes + 1] = E.Vector3(ny * Fog.cols + nx, 1, 1)
            end
        end
    end
    fog:UpdateNodes(nodes)
    opened = opened + 1
end

-- The evening: the sky's hour, rain that fades in, and a lamp that burns as the sun goes.
local function Weather(parent)
    local sky = E.SceneObject.New("Sky", parent.transform)
    sky:AddComponent("TimeOfDaySky")
    sky:AddComponent("TOD_SkyMgr"):SetCurHour(19)

    local lamp = E.SceneObject.New("Lamp", parent.transform)
    lamp.transform.position = E.Vector3(LampAt.x, 1.5, LampAt.z)
    light = lamp:AddComponent("Light")
    light.color = E.Color(1, 0.8, 0.5, 1)
    light.intensity = 2
    light.range = 4
    lamp:AddComponent("PointLightControl")
    local reach = lamp:AddComponent("SphereGizmos")
    reach.DrawColor, reach.Radius = E.Color(1, 0.85, 0.4, 1), light.range
    -- The post and its bulb; the light itself brightens the lit ground around it.
    local lists = Lists()
    AddRect(lists, 0, 0, 0, 0.3, 0.3, E.Color(0.15, 0.15, 0.18, 1))
    AddDisc(lists, 0, 0, 0, 0.12, 0.12, E.Color(1, 0.95, 0.7, 1))
    local post = Drawn("Post", parent, MeshOf(lists, "Lamp"), Material("Post"), Order.lamp)
    post.transform.position = LampAt
    post.transform.rotation = flat
    E.RenderSettings.ambientLight = E.Color(0.5, 0.5, 0.62, 1) -- dusk

    local rain = E.SceneObject.New("Rain", parent.transform)
    rain.transform.position = E.Vector3(0, 5, 0)
    local emitter = Particles("Drops", rain, Material("Rain"), Order.rain)
    emitter.rateOverTime = 400
    emitter.startLifetime = 0.5
    emitter.startSize = 0.1
    emitter.startColor = E.Color(0.7, 0.8, 1, 0.75)
    emitter.shapeBox = E.Vector3(12, 0, 20)
    WorldScene.rain = rain:AddComponent("TOD_RainAndShow")
    WorldScene.rain.FadeTime = 2
    WorldScene.rain:Play(true)
    WorldScene.drops = emitter
end

-- The hero seen from above: feet, hands, body and head, each part on its own bone of the skeleton
-- "Model/Bip001"; the feet and hands swing as he walks.
local function Hero(parent)
    hero = E.SceneObject.New("Hero", parent.transform)
    hero.transform.position = Start
    move = hero:AddComponent("ClickToMove1")
    move.speed = 9
    model = E.SceneObject.New("Model", hero.transform)
    local bip = E.SceneObject.New("Bip001", model.transform)
    bip.transform.localPosition = E.Vector3(0, 0.4, 0)
    bip.transform.localRotation = flat
    bip.transform.localScale = E.Vector3(1.4, 1.4, 1.4)
    local list = {}
    bones = {}
    local function Bone(name, x, y)
        local b = E.SceneObject.New(name, bip.transform).transform
        b.localPosition = E.Vector3(x, y, 0)
        list[#list + 1] = b
        bones[name] = { transform = b, x = x, y = y }
        return #list - 1
    end
    local spine, footL, footR = Bone("Spine", 0, 0), Bone("FootL", -0.14, 0), Bone("FootR", 0.14, 0)
    local handL, handR = Bone("HandL", -0.38, 0), Bone("HandR", 0.38, 0)
    local lists = Lists()
    local boot, skin = E.Color(0.3, 0.2, 0.12, 1), E.Color(0.95, 0.78, 0.6, 1)
    AddDisc(lists, footL, 0, 0.05, 0.08, 0.14, boot)
    AddDisc(lists, footR, 0, 0.05, 0.08, 0.14, boot)
    AddDisc(lists, spine, 0, 0, 0.34, 0.2, E.Color(0.85, 0.2, 0.15, 1))
    AddDisc(lists, handL, 0, 0, 0.09, 0.09, skin)
    AddDisc(lists, handR, 0, 0, 0.09, 0.09, skin)
    AddDisc(lists, spine, 0, 0.02, 0.17, 0.17, E.Color(0.35, 0.22, 0.1, 1)) -- hair
    AddDisc(lists, spine, 0, 0.17, 0.06, 0.05, skin)                        -- the face looks ahead

    local body = E.SceneObject.New("Body", model.transform)
    local skinned = body:AddComponent("SkinnedMeshRenderer")
    skinned.sharedMesh = MeshOf(lists, "Hero")
    skinned.bones = list
    skinned.boneOfVertex = lists.bones
    skinned.sharedMaterials = { Material("Hero") }
    skinned.sortingOrder = Order.hero

    ghosts = hero:AddComponent("GhostShadow")
    ghosts.color = E.Color(0.35, 0.6, 1, 0.9)
    ghosts.duration = 1.2
    ghosts.interval = 0.1
    ghosts:InitGhost(nil, nil)
    ghosts:SetEnable(true)
end

-- Sparks where the hero arrives, played for a moment by the effect player.
local function HitEffect(parent)
    sparks = E.SceneObject.New("Sparks", parent.transform)
    local p = Particles("Burst", sparks, Material("Sparks"), Order.sparks)
    p.duration, p.loop = 0.3, false
    p.rateOverTime = 150
    p.startLifetime = 0.5
    p.startSize = 0.14
    p.startColor = E.Color(1, 0.75, 0.3, 1)
    p.shapeBox = E.Vector3(1.8, 0, 1.8)
    effect = sparks:AddComponent("EffectPlayer")
    effect.Duration = 0.8
    WorldScene.burst = p
end

-- `options.walkIn` (default true): the hero is sent to the camp by a click of the scene's own.
function WorldScene.Show(options)
    walkIn = not (options and options.walkIn == false)
    root = E.SceneObject.New("WorldScene")
    local eye = E.SceneObject.New("Camera", root.transform)
    eye.transform.position = E.Vector3(0, 20, 0)
    eye.transform.rotation = flat
    camera = eye:AddComponent("Camera")
    camera.orthographicSize = 10
    camera.depth = -1 -- under the game screen's canvas
    camera.backgroundColor = E.Color(0.05, 0.05, 0.08, 1)

    local map = E.SceneObject.New("Map", root.transform) -- its x-y plane lies on the ground
    map.transform.rotation = flat
    Ground(map)
    local grass = Grass(map)
    FogBand(map)
    Walkways(root)
    Weather(root)
    Hero(root)
    HitEffect(root)

    debugger = E.SceneObject.New("Debugger", root.transform)
    debugger:AddComponent("DebugFloatWindow")
    debugger:SetActive(false)

    WorldScene.camera, WorldScene.hero, WorldScene.move, WorldScene.ghosts = camera, hero, move, ghosts
    WorldScene.light, WorldScene.grass, WorldScene.camp = light, grass, Camp
    E.Log.Info("world: scene shown with " .. grass.count .. " blades of grass")
    return root
end

-- Presses the primary button over a point of the ground for one frame.
function WorldScene.Click(point)
    local screen = camera:WorldToScreenPoint(point)
    E.Input.SetMousePosition(E.Vector2(screen.x, screen.y))
    E.Input.SetMouseButton(0, true)
    clickHeld = true
end

-- How far each limb swings with the stride, and which way.
local Swing = { FootL = 1, FootR = -1, HandL = -0.6, HandR = 0.6 }

-- The walk: a new path is kept whole for the debug view; feet and hands swing, the model turns
-- the way it goes, and the fog opens around it; on arrival the sparks play.
local function Walk()
    local agent = move.agent
    local at = hero.transform.position
    if agent.hasPath and (not path or not agent.destination:Equals(path[#path])) then
        path = { at }
        for _, c in ipairs(agent.path) do path[#path + 1] = c end
        walking, arrived = true, false
        E.Log.Info("world: walking to the clicked point, " .. #path .. " corners")
    end
    local stride = walking and math.sin(E.Time.time * 14) * 0.16 or 0
    for name, k in pairs(Swing) do
        local b = bones[name]
        b.transform.localPosition = E.Vector3(b.x, b.y + stride * k, 0)
    end
    if agent.hasPath then
        local next = agent.path[1]
        local dx, dz = next.x - at.x, next.z - at.z
        if dx * dx + dz * dz > 1e-6 then
            model.transform.localRotation = E.Quaternion.Euler(0, math.deg(math.atan2(dx, dz)), 0)
        end
    end
    -- Every cell on the way since the last frame, so a long frame does not leave fog behind him.
    local from = lastAt or at
    local steps = math.max(1, math.ceil(E.Vector3.Distance(from, at) / 0.25))
    for i = 1, steps do
        local x, z = from.x + (at.x - from.x) * i / steps, from.z + (at.z - from.z) * i / steps
        local cx, cy = math.floor(x + Fog.cols / 2), math.floor(z - Fog.bottom)
        local cell = cy * Fog.cols + cx
        if cell ~= lastCell and cx >= 0 and cx < Fog.cols and cy >= 0 and cy < Fog.rows then OpenAround(cx, cy) end
        lastCell = cell
    end
    lastAt = at
    if walking and not agent.hasPath then
        walking, arrived = false, true
        sparks.transform.position = E.Vector3(at.x, 0.5, at.z)
        effect:Show()
        E.Log.Info("world: the hero walked in, fog opened " .. opened .. " times")
    end
end

local function DrawPath()
    if not (E.Gizmos.debugView and path) then return end
    E.Gizmos.color = E.Color(1, 0.9, 0.2, 1)
    for i = 1, #path - 1 do E.Gizmos.DrawLine(path[i], path[i + 1]) end
    for i = 2, #path do E.Gizmos.DrawWireSphere(path[i], 0.15) end
end

function WorldScene.Update()
    if not root then return end
    if E.Input.GetKeyDown(E.KeyCode.D) then
        debugger:SetActive(not debugger.activeSelf)
        E.Gizmos.debugView = debugger.activeSelf
        E.Log.Info("world: debugging window " .. (debugger.activeSelf and "shown" or "hidden"))
    end
    if clickHeld then
        clickHeld = false
        E.Input.SetMouseButton(0, false)
    elseif walkIn then
        walkIn = false
        WorldScene.Click(Camp)
    end
    Walk()
    DrawPath()
end

-- What the walk left: the path's corners, whether the hero has arrived, and the fog's openings.
function WorldScene.Walked()
    return { corners = path and #path or 0, arrived = arrived, opened = opened }
end

return WorldScene
