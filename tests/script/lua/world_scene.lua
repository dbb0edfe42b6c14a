-- The sample game's world scene on its own, with a title over it: the player opens the debug view (D)
-- and clicks the camp beyond the walls; the hero walks there around them leaving afterimages while the
-- rain fades in and the lamp burns at dusk, and sparks fly where he arrives. Run by the shell's script
-- mode with the sample's script folder as its argument, --frames and --screenshot; prints "world scene
-- ok" when all of that happened, then quits with the sparks still in the air.
local E = Engine

local folder = assert(arg[1], "the sample's script folder")
local file = assert(io.open(folder .. "/Base/Common/WorldScene.lua", "r"))
local WorldScene = assert(load(file:read("*a"), "@WorldScene.lua"))()
file:close()
WorldScene.Show({ walkIn = false })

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

local frame, ghostsSeen, arrivedAt = 0, false, nil
function Update()
    frame = frame + 1
    if frame == 1 then E.Input.PressKey(E.KeyCode.D) end
    WorldScene.Update()
    if frame == 2 then WorldScene.Click(WorldScene.camp) end
    local ghosts = WorldScene.ghosts
    if ghosts.curGhostIdx > 1 and not ghosts.isAllEnd then ghostsSeen = true end
    local walked = WorldScene.Walked()
    if walked.arrived and not arrivedAt then arrivedAt = E.Time.time end
    -- A moment after the arrival: the sparks are flying and the last afterimages still fading.
    if arrivedAt and E.Time.time - arrivedAt > 0.3 then
        local p = WorldScene.hero.transform.position
        local checks = {
            arrived = E.Vector3.Distance(p, WorldScene.camp) < 0.05,
            ghosts = ghostsSeen,
            raining = WorldScene.drops.rateOverTime > 0 and WorldScene.drops.particleCount > 0,
            lamp = WorldScene.light.intensity > 1.9,
            corners = walked.corners > 2,
            fog = walked.opened > 2,
            grass = WorldScene.grass.count == 600,
            sparks = WorldScene.burst.particleCount > 0,
            debugView = E.Gizmos.debugView and E.Gizmos.lineCount > 0,
        }
        local failed = {}
        for name, ok in pairs(checks) do
            if not ok then failed[#failed + 1] = name end
        end
        print(#failed == 0 and "world scene ok" or ("world scene FAILED: " .. table.concat(failed, ", ")))
        print(string.format("world: %d corners, hero at %.2f %.2f after %d frames", walked.corners, p.x, p.z, frame))
        AppMgr.Quit()
    end
end
