-- The small world under the game screen, seen through its own camera: a tiled ground, grass drawn as one
-- batch, a fogged area that opens around the hero as he walks in, and the debugging window, which the D
-- key shows and hides.
local WorldScene = {}

local E = Engine

local W, H = 12, 20 -- the fog's cells, one per ground tile
local root, hero, fog, debugger
local heroY, lastCell, opened = -10, -1, 0

local function Ground(parent)
    for x = -6, 6 do
        for y = -10, 10 do
            local tile = E.SceneObject.New("Tile", parent.transform)
            tile.transform.position = E.Vector3(x, y, 5)
            local shade = ((x + y) % 2 == 0) and 0.05 or 0
            tile:AddComponent("SpriteRenderer").color = E.Color(0.35 + shade, 0.28 + shade, 0.18, 1)
        end
    end
end

local function Grass(parent)
    local field = E.SceneObject.New("Grass", parent.transform)
    local blade = E.Mesh.Quad()
    local green = E.Material("Grass", "UI/Default")
    green:SetColor("_Color", E.Color(0.3, 0.75, 0.25, 1))
    for i = 0, 599 do
        local b = E.SceneObject.New("Blade", field.transform)
        b.transform.position = E.Vector3((i % 30) * 0.4 - 6 + (i * 7 % 5) * 0.05, math.floor(i / 30) * 0.5 - 9.5, 2)
        b.transform.localScale = E.Vector3(0.08, 0.35, 1)
        b:AddComponent("MeshFilter").sharedMesh = blade
        b:AddComponent("MeshRenderer").sharedMaterials = { green }
    end
    return field:AddComponent("GrassMeshDraw")
end

-- Opens the cells within about two tiles of the hero's cell.
local function OpenAround(cx, cy)
    local nodes = {}
    for dx = -2, 2 do
        for dy = -2, 2 do
            local nx, ny = cx + dx, cy + dy
            if nx >= 0 and nx < W and ny >= 0 and ny < H and dx * dx + dy * dy <= 5 then
                nodes[#nodes + 1] = E.Vector3(ny * W + nx, 1, 1)
            end
        end
    end
    fog:UpdateNodes(nodes)
end

function WorldScene.Show()
    root = E.SceneObject.New("WorldScene")
    local eye = E.SceneObject.New("Camera", root.transform)
    eye.transform.position = E.Vector3(0, 0, -10)
    local camera = eye:AddComponent("Camera")
    camera.orthographicSize = 10
    camera.depth = -1 -- under the game screen's canvas
    camera.backgroundColor = E.Color(0.05, 0.05, 0.08, 1)

    Ground(root)
    local grass = Grass(root)

    local fogObject = E.SceneObject.New("Fog", root.transform)
    fogObject:AddComponent("SpriteRenderer").color = E.Color(0.55, 0.6, 0.7, 1)
    fog = fogObject:AddComponent("WorldFog")
    fog:InitParams(W, H, 0, 10, 2, 0)
    fog:LoadJson("sample", 1)

    hero = E.SceneObject.New("Hero", root.transform)
    hero.transform.localScale = E.Vector3(0.6, 0.6, 1)
    local sprite = hero:AddComponent("SpriteRenderer")
    sprite.color = E.Color(0.9, 0.2, 0.2, 1)
    sprite.sortingOrder = 20

    debugger = E.SceneObject.New("Debugger", root.transform)
    debugger:AddComponent("DebugFloatWindow")
    debugger:SetActive(false)

    E.Log.Info("world: scene shown with " .. grass.count .. " blades of grass")
    return root
end

-- Walks the hero up from the bottom edge, opening the fog as he enters each cell, and toggles the
-- debugging window on D.
function WorldScene.Update()
    if not root then return end
    if E.Input.GetKeyDown(E.KeyCode.D) then
        debugger:SetActive(not debugger.activeSelf)
        E.Log.Info("world: debugging window " .. (debugger.activeSelf and "shown" or "hidden"))
    end
    if heroY >= 2 then return end
    heroY = math.min(heroY + 0.15, 2)
    hero.transform.position = E.Vector3(0.5, heroY, 1)
    local cx, cy = math.floor(0.5 + W / 2), math.floor(heroY + H / 2)
    local cell = cy * W + cx
    if cell ~= lastCell and cy >= 0 and cy < H then
        lastCell = cell
        OpenAround(cx, cy)
        opened = opened + 1
    end
    if heroY >= 2 then E.Log.Info("world: the hero walked in, fog opened " .. opened .. " times") end
end

return WorldScene
