-- A small world seen through a camera under the UI: a tiled ground, grass drawn as one batch, a fogged
-- area that opens around the hero as he walks in, and the debugging window. Run by the shell's script
-- mode with --frames and --screenshot; prints "world scene ok" when the fog opened.
local E = Engine

local eye = E.SceneObject.New("WorldCamera")
eye.transform.position = E.Vector3(0, 0, -10)
local camera = eye:AddComponent("Camera")
camera.orthographicSize = 10
camera.backgroundColor = E.Color(0.05, 0.05, 0.08, 1)

for x = -6, 6 do
    for y = -10, 10 do
        local tile = E.SceneObject.New("Tile")
        tile.transform.position = E.Vector3(x, y, 5)
        local r = tile:AddComponent("SpriteRenderer")
        local shade = ((x + y) % 2 == 0) and 0.05 or 0
        r.color = E.Color(0.35 + shade, 0.28 + shade, 0.18, 1)
    end
end

local field = E.SceneObject.New("Grass")
local blade = E.Mesh.Quad()
local green = E.Material("Grass", "UI/Default")
green:SetColor("_Color", E.Color(0.3, 0.75, 0.25, 1))
for i = 0, 599 do
    local b = E.SceneObject.New("Blade", field.transform)
    local x, y = (i % 30) * 0.4 - 6, math.floor(i / 30) * 0.5 - 9.5
    b.transform.position = E.Vector3(x + (i * 7 % 5) * 0.05, y, 2)
    b.transform.localScale = E.Vector3(0.08, 0.35, 1)
    b:AddComponent("MeshFilter").sharedMesh = blade
    b:AddComponent("MeshRenderer").sharedMaterials = { green }
end
grass = field:AddComponent("GrassMeshDraw")

local fogObject = E.SceneObject.New("Fog")
fogObject:AddComponent("SpriteRenderer").color = E.Color(0.55, 0.6, 0.7, 1)
fog = fogObject:AddComponent("WorldFog")
local W, H = 12, 20
fog:InitParams(W, H, 0, 10, 2, 0)
fog:LoadJson("demo", 1)

local heroObject = E.SceneObject.New("Hero")
heroObject.transform.localScale = E.Vector3(0.6, 0.6, 1)
local heroSprite = heroObject:AddComponent("SpriteRenderer")
heroSprite.color = E.Color(0.9, 0.2, 0.2, 1)
heroSprite.sortingOrder = 20

local canvas = E.SceneObject.New("Canvas")
canvas:AddComponent("Canvas")
local label = E.SceneObject.New("Title", canvas.transform)
local rt = E.RectTransform.Of(label)
rt.anchorMin = E.Vector2(0, 1)
rt.anchorMax = E.Vector2(1, 1)
rt.sizeDelta = E.Vector2(0, 120)
rt.anchoredPosition = E.Vector2(0, -80)
local text = label:AddComponent("Text")
text.text = "迷雾森林"
text.fontSize = 72
text.alignment = E.TextAnchor.MiddleCenter

E.SceneObject.New("Debugger"):AddComponent("DebugFloatWindow")

-- The hero walks up from the bottom edge; the cells around him open as he enters them.
local opened, lastCell = 0, -1
local y = -10
function Update()
    y = math.min(y + 0.15, 2)
    heroObject.transform.position = E.Vector3(0.5, y, 1)
    local cx, cy = math.floor(0.5 + W / 2), math.floor(y + H / 2)
    local cell = cy * W + cx
    if cell ~= lastCell and cy >= 0 and cy < H then
        lastCell = cell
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
        opened = opened + 1
    end
    if y >= 2 and not reported then
        reported = true
        print(opened > 5 and grass.count == 600 and "world scene ok" or "world scene FAILED")
    end
end
