-- The debugging window moved by a script after it first appeared: from the next pass on it is drawn
-- at the new m_IconRect (a click there reaches its button, one at the old place reaches nothing), and
-- the GUI pass leaves m_IconRect as the script set it. Run by the shell's script mode with
-- --screen 600x600; prints "debug window moved ok".
local E = Engine
local ScreenHeight = 600

E.SceneObject.New("Camera"):AddComponent("Camera").backgroundColor = E.Color(0.1, 0.12, 0.16, 1)
local window = E.SceneObject.New("Debugger"):AddComponent("DebugFloatWindow")

local function Rect(x, y, width, height)
    local r = E.Rect()
    r.x, r.y, r.width, r.height = x, y, width, height
    return r
end
-- The FPS button of a window at `r`: under the title strip and 5 units of space, from the bottom.
local function OnTheButton(r) return E.Vector2(r.x + 40, ScreenHeight - (r.y + 45)) end
local function Click(at)
    E.Input.SetMousePosition(at)
    E.Input.SetMouseButton(0, true)
end

local old, moved = Rect(10, 10, 60, 60), Rect(300, 200, 60, 60)
local openAfterOldPlace
local frame = 0
local steps = {
    [3] = function() window.m_IconRect = moved end,
    [5] = function() Click(OnTheButton(old)) end,
    [7] = function() E.Input.SetMouseButton(0, false) end,
    [9] = function()
        openAfterOldPlace = window.panelOpen
        Click(OnTheButton(moved))
    end,
    [11] = function() E.Input.SetMouseButton(0, false) end,
    [13] = function() E.Input.SetMousePosition(E.Vector2(-100, -100)) end,
    [15] = function()
        local r = window.m_IconRect
        local ok = openAfterOldPlace == false and window.panelOpen and r.x == moved.x and r.y == moved.y
        print(ok and "debug window moved ok"
            or string.format("debug window moved FAILED: at %g,%g, panel %s after the old place, %s after the new",
                r.x, r.y, tostring(openAfterOldPlace), tostring(window.panelOpen)))
        AppMgr.Quit()
    end,
}

function Update()
    frame = frame + 1
    if steps[frame] then steps[frame]() end
end
