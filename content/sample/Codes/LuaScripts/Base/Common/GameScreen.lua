-- The sample's small game screen, built with the UI bindings: a camp panel with a title, a hint and
-- a button whose label counts the clicks and opens the widget screen, and the camp's floating numbers,
-- chat and notice board, over the small world scene.
local GameScreen = {}

local E = Engine

local Rect = require("Base.Common.Util").Rect

local function Label(parent, name, text, size, position, fontSize, color)
    local object = E.SceneObject.New(name, parent.transform)
    Rect(object, size, position)
    local label = object:AddComponent("Text")
    label.text = text
    label.fontSize = fontSize
    label.alignment = E.TextAnchor.MiddleCenter
    label.color = color
    label.raycastTarget = false
    return label
end

function GameScreen.Show()
    require("Base.Common.WorldScene").Show()
    local root = E.SceneObject.New("GameScreen")
    Rect(root, E.Vector2(0, 0), E.Vector2(0, 0), E.Vector2(0, 0), E.Vector2(1, 1))
    root:AddComponent("Canvas")
    local scaler = root:AddComponent("CanvasScaler")
    scaler.referenceResolution = E.Vector2(1080, 1920)
    root:AddComponent("DynamicCanvasScaler")

    local back = E.SceneObject.New("Background", root.transform)
    Rect(back, E.Vector2(0, 0), E.Vector2(0, 0), E.Vector2(0, 0), E.Vector2(1, 1))
    back:AddComponent("Image").color = E.Color(0.12, 0.2, 0.18, 0.45) -- the world shows through

    Label(root, "Title", "营地", E.Vector2(900, 160), E.Vector2(0, 560), 110, E.Color(1, 0.93, 0.75, 1))
    Label(root, "Hint", "<color=#9fd3c7>阿伦</color>已整装待发。点击按钮出发。", E.Vector2(960, 120),
        E.Vector2(0, 200), 44, E.Color(0.9, 0.9, 0.9, 1))

    local button = E.SceneObject.New("Start", root.transform)
    Rect(button, E.Vector2(480, 150), E.Vector2(0, -300))
    button:AddComponent("Image").color = E.Color(0.85, 0.55, 0.2, 1)
    button:AddComponent("Button")
    local label = Label(button, "Label", "出发", E.Vector2(460, 130), E.Vector2(0, 0), 60, E.Color(1, 1, 1, 1))

    local clicks = 0
    UGUIEventListener.Get(button).onClick = function(go)
        clicks = clicks + 1
        label.text = "已出发 " .. clicks .. " 次"
        Engine.Log.Info("ui: " .. go.name .. " clicked " .. clicks)
        require("Base.Common.WidgetScreen").Show()
    end
    require("Base.Common.CampWidgets").Show(root)
    Engine.Log.Info("ui: game screen shown")
    return root
end

return GameScreen
