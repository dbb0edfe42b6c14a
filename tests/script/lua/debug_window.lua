-- The testers' debugging window driven as a tester would: D shows the small frame-rate window, a
-- click on its button opens the panel with the frame rate and the log (a plain line, a warning with
-- its stack trace, an error), beside the column of script-memory buttons. Run by the shell's script
-- mode with --screen 1080x1920, --frames and --screenshot; prints "debug window ok" when the panel
-- opened over the logged lines.
local E = Engine
local ScreenHeight = 1920
local Scale = 1.5

local eye = E.SceneObject.New("Camera")
eye:AddComponent("Camera").backgroundColor = E.Color(0.1, 0.12, 0.16, 1)

local function Rect(x, y, width, height)
    local r = E.Rect()
    r.x, r.y, r.width, r.height = x, y, width, height
    return r
end

-- Below the script-memory buttons, which take the top left corner.
local debugger = E.SceneObject.New("Debugger")
local window = debugger:AddComponent("DebugFloatWindow")
window.m_WindowScale = Scale
window.m_IconRect = Rect(20, 520, 60, 60)
window.m_WindowRect = Rect(20, 600, 660, 560)
debugger:SetActive(false)
local log = E.SceneObject.New("LogView"):AddComponent("LogView")
log.enabled = false -- it still collects; its lines show in the panel rather than in a window of their own
E.SceneObject.New("ResourceCheck"):AddComponent("ResourceCheck")

-- Where the FPS button sits: under the title strip and 5 units of space, in pixels from the bottom.
local function OnTheButton()
    local r = window.m_IconRect
    return E.Vector2((r.x + 40) * Scale, ScreenHeight - (r.y + 45) * Scale)
end

local frame = 0
local steps = {
    [2] = function() E.Input.PressKey(E.KeyCode.D) end,
    [10] = function()
        E.Input.SetMousePosition(OnTheButton())
        E.Input.SetMouseButton(0, true)
    end,
    [12] = function() E.Input.SetMouseButton(0, false) end,
    [14] = function()
        E.Input.SetMousePosition(E.Vector2(-100, -100)) -- off the panels, nothing highlighted
        E.Log.Info("debug: the panel is open")
        E.Log.Warning("debug: a texture is missing")
        E.Log.Error("debug: a request failed")
    end,
}

function Update()
    frame = frame + 1
    if E.Input.GetKeyDown(E.KeyCode.D) then debugger:SetActive(not debugger.activeSelf) end
    if steps[frame] then steps[frame]() end
    if frame == 20 then
        local kinds = {}
        for i = 1, log.count do
            local author, message, kind = log:GetLine(i)
            if message:find("^debug: ") then kinds[#kinds + 1] = author .. "=" .. kind end
        end
        local seen = table.concat(kinds, " ")
        local _, warning = log:GetLine(log.count - 1)
        local ok = debugger.activeSelf and window.panelOpen and seen == "Log=1 Warning=1 Error=0"
            and warning:find("\nStackTrace:", 1, true) ~= nil
        print(ok and "debug window ok" or ("debug window FAILED: panel " .. tostring(window.panelOpen) .. ", lines " .. seen))
    end
end
