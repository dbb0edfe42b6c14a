-- The camp screen's lively parts: damage numbers floating over a training dummy, a chat list that
-- keeps to its newest line, and the camp notice board, a web page of the dev server that calls back
-- into the game.
local CampWidgets = {}

local E = Engine
local cjson = require("cjson")

local Rect = require("Base.Common.Util").Rect

-- A dummy that takes a hit every 0.3 s: quick hits merge into one number, a miss shows as text.
local function Dummy(root)
    local dummy = E.SceneObject.New("Dummy", root.transform)
    Rect(dummy, E.Vector2(160, 160), E.Vector2(-250, -600))
    dummy:AddComponent("Image").color = E.Color(0.55, 0.4, 0.3, 1)
    local hudObject = E.SceneObject.New("DamageHud", root.transform)
    Rect(hudObject, E.Vector2(0, 0), E.Vector2(0, 0))
    local hud = hudObject:AddComponent("WorldPosHud")
    hud.fontSize = 56
    hud.effect = 2
    hud.spacing = 4
    local hits = { -12, -8, -15, "闪避", 30, -22 }
    local n = 0
    local function hit()
        n = n + 1
        local value = hits[(n - 1) % #hits + 1]
        local color = type(value) == "number" and value > 0 and E.Color(0.4, 1, 0.4, 1) or E.Color(1, 0.35, 0.25, 1)
        hud:Add(value, color, 0.4, E.Vector3(-250, -500, 0), root.transform, E.Vector2(0.5, 0.5), E.Vector2(0.5, 0.5))
        E.ValueTween.Start(dummy, 0, 1, 0.3, E.Ease.Linear, nil, hit)
    end
    hit()
    return hud
end

-- The camp chat: a list of lines on a dark panel; a new line every second.
local function Chat(root)
    local panel = E.SceneObject.New("Chat", root.transform)
    Rect(panel, E.Vector2(440, 290), E.Vector2(260, -600))
    panel:AddComponent("Image").color = E.Color(0, 0, 0, 0.45)
    local line = E.SceneObject.New("ChatLine", root.transform)
    Rect(line, E.Vector2(440, 40), E.Vector2(0, 0))
    local label = E.SceneObject.New("Text", line.transform)
    local rt = E.RectTransform.Of(label)
    rt.anchorMin = E.Vector2(0, 0)
    rt.anchorMax = E.Vector2(1, 1)
    rt.sizeDelta = E.Vector2(-20, 0)
    local text = label:AddComponent("Text")
    text.fontSize = 30
    text.color = E.Color(0.95, 0.95, 0.85, 1)
    panel:AddComponent("RectMask2D") -- lines scrolled off the panel are clipped to it
    local lines = panel:AddComponent("TextListView")
    lines.listView.templates = { line }
    lines.listView.stickToEnd = true
    local says = {
        "<color=#ffd27f>阿伦</color>: 集合!",
        "<color=#9fd3c7>米拉</color>: 马上到,补给已备好。",
        "<color=#ffd27f>阿伦</color>: 今晚出发去北方的山口,路上小心。",
        "<color=#c7a0ff>老汤</color>: 带上火把。",
    }
    local n = 0
    local function say()
        n = n + 1
        lines:AddLine(says[(n - 1) % #says + 1])
        if n < 12 then E.ValueTween.Start(panel, 0, 1, 1, E.Ease.Linear, nil, say) end
    end
    say()
    return lines
end

-- The notice board: the dev server's page, shown in a raw image; its script calls GameNotice.
local function Notice(root, port)
    local board = E.SceneObject.New("NoticeBoard", root.transform)
    Rect(board, E.Vector2(400, 190), E.Vector2(0, -852))
    board:AddComponent("RawImage")
    local browser = board:AddComponent("CustomBrowser")
    browser.captureInterval = 20
    browser:RegisterFunc("GameNotice", function(json)
        local notice = cjson.decode(json)
        Engine.Log.Info("browser: the notice board says " .. notice.title .. ", reward " .. notice.reward)
    end)
    browser:Open("http://127.0.0.1:" .. port .. "/sample/notice.html")
    return browser
end

function CampWidgets.Show(root)
    Dummy(root)
    Chat(root)
    local port = tonumber(os.getenv("HALVOR_DEMO_WEB_PORT") or "")
    if port then Notice(root, port) end
    Engine.Log.Info("ui: camp widgets shown")
end

return CampWidgets
