-- The sample's second screen, opened by the camp screen's button: a list of 100 entries that keeps
-- only the rows on screen, a paged view of three cards with its page buttons, and a joystick that
-- shows the direction it reports.
local WidgetScreen = {}

local E = Engine
local screen

local Rect = require("Base.Common.Util").Rect

local function Panel(parent, name, size, position, color)
    local object = E.SceneObject.New(name, parent.transform)
    Rect(object, size, position)
    object:AddComponent("Image").color = color
    return object
end

local function Label(parent, text, size, fontSize)
    local object = E.SceneObject.New("Label", parent.transform)
    Rect(object, size, E.Vector2(0, 0))
    local label = object:AddComponent("Text")
    label.text = text
    label.fontSize = fontSize
    label.alignment = E.TextAnchor.MiddleCenter
    label.raycastTarget = false
    return label
end

-- A clipped scroll window with a content rectangle pinned to its top-left corner.
local function ScrollWindow(parent, name, size, position, contentSize)
    local view = Panel(parent, name, size, position, E.Color(0.08, 0.13, 0.12, 1))
    view:AddComponent("RectMask2D")
    local area = view:AddComponent("ScrollRect")
    local content = E.SceneObject.New("Content", view.transform)
    Rect(content, contentSize, E.Vector2(0, 0), E.Vector2(0, 1)).pivot = E.Vector2(0, 1)
    area.content = E.RectTransform.Of(content)
    return view, area, content
end

local function Button(parent, text, size, position, onClick)
    local button = Panel(parent, text, size, position, E.Color(0.85, 0.55, 0.2, 1))
    button:AddComponent("Button")
    Label(button, text, size, 44)
    UGUIEventListener.Get(button).onClick = onClick
    return button
end

local function List(root)
    local view, area = ScrollWindow(root, "List", E.Vector2(900, 620), E.Vector2(0, 460), E.Vector2(900, 620))
    area.horizontal = false
    local row = Panel(root, "Row", E.Vector2(880, 90), E.Vector2(0, 0), E.Color(0.2, 0.32, 0.3, 1))
    Label(row, "", E.Vector2(860, 90), 40).color = E.Color(0.95, 0.95, 0.9, 1)
    row:SetActive(false)
    local list = view:AddComponent("ScrollList")
    list.rowSpace = 10
    list.columuSpace = 10
    list.marginLeft = 10
    list.marginTop = 10
    list.onItemRender = function(index, view)
        view:Find("Label").gameObject:GetComponent("Text").text = "第 " .. (index + 1) .. " 项"
    end
    list.Child = row
    list.ChildCount = 100
    return list
end

local function Pages(root)
    local width = 900
    local view, area, content = ScrollWindow(root, "Pages", E.Vector2(width, 380), E.Vector2(0, -60),
        E.Vector2(width * 3, 380))
    area.vertical = false
    area.inertia = false
    local colors = { E.Color(0.55, 0.25, 0.25, 1), E.Color(0.25, 0.45, 0.3, 1), E.Color(0.25, 0.35, 0.6, 1) }
    for i = 1, 3 do
        local card = E.SceneObject.New("Card" .. i, content.transform)
        Rect(card, E.Vector2(width - 40, 340), E.Vector2(width * (i - 1) + width / 2, -190), E.Vector2(0, 1))
        card:AddComponent("Image").color = colors[i]
        Label(card, "卡片 " .. i, E.Vector2(600, 120), 70)
    end
    local pager = view:AddComponent("ScrollPage")
    pager:SetEasyTurn(0.3)
    pager.PerPageItemCount = 1
    pager.TotalItemCnt = 3
    local status = Label(Panel(root, "PageStatus", E.Vector2(300, 90), E.Vector2(0, -310), E.Color(0, 0, 0, 0)),
        "第 1 页", E.Vector2(300, 90), 44)
    pager.OnPageChange = function(page)
        status.text = "第 " .. (page + 1) .. " 页"
        E.Log.Info("ui: page " .. page)
    end
    Button(root, "上一页", E.Vector2(220, 90), E.Vector2(-330, -310), function() pager:BtnLeftGo() end)
    Button(root, "下一页", E.Vector2(220, 90), E.Vector2(330, -310), function() pager:BtnRightGo() end)
    return pager
end

local function Stick(root)
    local pad = Panel(root, "JoyStick", E.Vector2(380, 380), E.Vector2(-220, -620), E.Color(1, 1, 1, 0.15))
    local knob = Panel(pad, "Knob", E.Vector2(150, 150), E.Vector2(0, 0), E.Color(0.95, 0.8, 0.5, 1))
    knob:GetComponent("Image").raycastTarget = false
    local shown = Label(Panel(root, "Direction", E.Vector2(300, 120), E.Vector2(260, -620), E.Color(0, 0, 0, 0)),
        "方向：无", E.Vector2(300, 120), 48)
    local stick = pad:AddComponent("JoyStick")
    stick.handle = E.RectTransform.Of(knob)
    stick.Radius = 120
    stick.invalidRadius = 30
    stick.onDirChange = function(dir)
        shown.text = "方向：" .. (dir == "" and "无" or dir)
        E.Log.Info("ui: joystick " .. (dir == "" and "none" or dir))
    end
    return stick
end

function WidgetScreen.Show()
    if screen then
        screen:SetActive(true)
        return screen
    end
    screen = E.SceneObject.New("WidgetScreen")
    E.RectTransform.Of(screen)
    local canvas = screen:AddComponent("Canvas")
    canvas.sortingOrder = 10
    local scaler = screen:AddComponent("CanvasScaler")
    scaler.referenceResolution = E.Vector2(1080, 1920)
    screen:AddComponent("DynamicCanvasScaler")
    local back = E.SceneObject.New("Background", screen.transform)
    local rt = E.RectTransform.Of(back)
    rt.anchorMin = E.Vector2(0, 0)
    rt.anchorMax = E.Vector2(1, 1)
    rt.sizeDelta = E.Vector2(0, 0)
    back:AddComponent("Image").color = E.Color(0.12, 0.2, 0.18, 1)
    local title = E.SceneObject.New("Title", screen.transform)
    Rect(title, E.Vector2(900, 120), E.Vector2(0, 840))
    local text = title:AddComponent("Text")
    text.text = "行囊"
    text.fontSize = 90
    text.alignment = E.TextAnchor.MiddleCenter
    text.color = E.Color(1, 0.93, 0.75, 1)

    WidgetScreen.list = List(screen)
    WidgetScreen.pager = Pages(screen)
    WidgetScreen.stick = Stick(screen)
    Button(screen, "返回", E.Vector2(260, 100), E.Vector2(0, -850), function() screen:SetActive(false) end)
    E.Log.Info("ui: widget screen shown")
    return screen
end

return WidgetScreen
