// Game scripts driving the screen effects: the weather fade and the sky hour, a timed hit effect with
// its end callback, a lamp at night, a hero walking to a clicked point around a wall, the map markers
// and outlines, all on the manual clock.
#include <gtest/gtest.h>

#include "ScriptTestSupport.h"
#include "engine/platform/Device.h"
#include "engine/platform/Input.h"
#include "engine/navigation/NavMesh.h"
#include "engine/scene/Player.h"
#include "engine/renderer/ScreenRenderer.h"
#include "script/ScriptRuntime.h"
#include "script/bindings/Bindings.h"

namespace {

// Screen size and input are static engine state, so each test starts by setting both before the
// script host gets its bindings.
class EffectsBindingsTest : public ScriptTest {
protected:
    EffectsBindingsTest() {
        // 200 by 100 pixels is what the pixel positions in the lit floor test count on: its view
        // is 20 units wide, so a unit is 10 pixels.
        engine::Screen::SetResolution(200, 100);
        engine::Input::ResetInputAxes();
        halvor::RegisterBindings(L());
        halvor::ScriptRuntime::Install(L());
    }
    // A mouse position or button that a test leaves set would otherwise reach the next test.
    ~EffectsBindingsTest() override { engine::Input::ResetInputAxes(); }
    // On the manual clock time moves only when a test steps it, by 1/60 s a frame where no length
    // is given, so 60 frames are one second.
    engine::Player player{engine::ClockKind::Manual};
};

TEST_F(EffectsBindingsTest, RainFadesInAndTheSkyHourRoundTrips) {
    Run(R"(
        local E = Engine
        local root = E.SceneObject.New("Rain")
        local drops = E.SceneObject.New("Drops", root.transform):AddComponent("ParticleSystem")
        drops.rateOverTime = 200
        rain = root:AddComponent("TOD_RainAndShow")
        rain.FadeTime = 4
        rain:Play(true)
        local skyObject = E.SceneObject.New("Sky")
        sky = skyObject:AddComponent("TimeOfDaySky")
        mgr = skyObject:AddComponent("TOD_SkyMgr")
        mgr:SetCurHour(18.5)
    )");
    player.StepFrames(60);
    // One second into a fade of 4 seconds gives a quarter of the full rate: 200 * 1/4 = 50.
    EXPECT_EQ(Eval("string.format('%.1f', rain.Pars[1].rateOverTime)"), "50.0");
    // The full rate is kept apart from the faded one, so the fade still knows its target while the
    // particle system runs at 50.
    EXPECT_EQ(Eval("rain.Emissions[1]"), "200");
    EXPECT_EQ(Eval("mgr:GetCurHour()"), "18.5");
    EXPECT_EQ(Eval("sky.sunVisibility"), "0");
    // Text that is no colour gives alpha 0 instead of an error, so a script can tell it from a
    // parsed colour.
    EXPECT_EQ(Eval("TOD_SkyPresetCreation.GetColor('#zz').a"), "0");
    EXPECT_EQ(Eval("TOD_SkyPresetCreation.GetColor('#00FF00').g"), "1");
    // A gradient made without arguments is still usable and evaluates to a transparent colour.
    EXPECT_EQ(Eval("TOD_SkyPresetCreation.CreateGradient():Evaluate(0.5).a"), "0");
    EXPECT_EQ(Eval("TOD_SkyPresetCreation.CreateKey(2, 3, 4, 5).outTangent"), "5");
}

TEST_F(EffectsBindingsTest, TimedHitEffectReportsItsEndAndALampBurnsAtNight) {
    Run(R"(
        local E = Engine
        local hit = E.SceneObject.New("Hit")
        spark = E.SceneObject.New("Spark", hit.transform):AddComponent("ParticleSystem")
        fx = hit:AddComponent("EffectPlayer")
        fx.Duration = 0.5
        ended = nil
        fx:Show(function(go) ended = go.name end)
        local lamp = E.SceneObject.New("Lamp")
        light = lamp:AddComponent("Light")
        light.intensity = 4
        lamp:AddComponent("PointLightControl")
        E.SceneObject.New("Sky"):AddComponent("TimeOfDaySky").hour = 0
    )");
    // Show starts the particle system on the child object too, not just on the object that holds
    // the player.
    EXPECT_EQ(Eval("tostring(spark.isPlaying)"), "true");
    // Twenty frames are 0.33 s, short of the 0.5 s duration; the next twenty bring it to 0.67 s,
    // so the end falls between the two checks.
    player.StepFrames(20);
    EXPECT_EQ(Eval("tostring(ended)"), "nil");
    player.StepFrames(20);
    // The callback receives the object that holds the EffectPlayer, not the child with the
    // particles.
    EXPECT_EQ(Eval("ended"), "Hit");
    EXPECT_EQ(Eval("tostring(spark.isEmitting)"), "false");
    // At hour 0 the lamp keeps the intensity the script gave it; at noon the control takes it to
    // 0.
    EXPECT_EQ(Eval("light.intensity"), "4");
    Run("Engine.TimeOfDaySky.instance.hour = 12");
    // The new hour reaches the lamp when its control runs, so a frame has to pass before the light
    // is read.
    player.Step();
    EXPECT_EQ(Eval("light.intensity"), "0");
}

TEST_F(EffectsBindingsTest, ALitFloorTakesTheLampAndTheAmbientLight) {
    // The headless context lets the test draw and read back pixels without a window.
    auto renderer = std::make_unique<engine::render::ScreenRenderer>(engine::render::GlContext::CreateHeadless());
    // The camera looks along z at a floor of 20 by 10 units, which fills the view. The lamp hangs
    // one unit in front of it at x = 5, and the ambient light is blue only, so each colour channel
    // tells which light it came from.
    Run(R"(
        local E = Engine
        local eye = E.SceneObject.New("Eye")
        eye.transform.position = E.Vector3(0, 0, -10)
        eye:AddComponent("Camera").backgroundColor = E.Color(0, 0, 0, 1)
        local floor = E.SceneObject.New("Floor")
        floor.transform.localScale = E.Vector3(20, 10, 1)
        floor:AddComponent("MeshFilter").sharedMesh = E.Mesh.Quad()
        surface = floor:AddComponent("MeshRenderer")
        surface.sharedMaterials = { E.Material("Floor", "Custom/Lit") }
        surface.lightmapIndex = -1
        E.RenderSettings.ambientLight = E.Color(0, 0, 0.5, 1)
        local lamp = E.SceneObject.New("Lamp")
        lamp.transform.position = E.Vector3(5, 0, -1)
        local light = lamp:AddComponent("Light")
        light.color = E.Color(1, 1, 0, 1)
        light.range = 3
    )");
    player.Step();
    ASSERT_TRUE(renderer->Render());
    auto shot = renderer->Screenshot(); // 10 pixels a unit: the lamp over (150, 50)
    // The view centre is pixel 100, so pixel 150 is x = 5, right under the lamp, and pixel 50 is x
    // = -5, ten units away and well outside the range of 3.
    const engine::Color nearLamp = shot->GetPixel(150, 50), far = shot->GetPixel(50, 50);
    EXPECT_NEAR(nearLamp.r, 0.79f, 0.01f); // (1 - 1/9)^2 one unit from a lamp of range 3
    // The lamp is yellow and adds no blue, so blue stays at the ambient 0.5 even under it.
    EXPECT_NEAR(nearLamp.b, 0.5f, 0.01f);
    // Only the ambient light arrives here. The picture has 8 bits a channel, so 0.5 comes back as
    // 128/255.
    EXPECT_EQ(far, (engine::Color{0, 0, 128 / 255.0f, 1}));
    EXPECT_EQ(Eval("Engine.RenderSettings.ambientLight.b"), "0.5");
    // The ambient light belongs to no scene object and would outlive this scene, so the test does
    // not leave its blue behind.
    Run("Engine.RenderSettings.ambientLight = Engine.Color(0.2, 0.2, 0.2, 1)");
}

TEST_F(EffectsBindingsTest, HeroWalksToTheClickedPointAroundTheWall) {
    // NavRect takes a centre and a size. The ground spans x -10 to 10 and z -5 to 5, and the wall
    // spans x -0.5 to 0.5 and z -5 to 3, which leaves a gap only at z 3 to 5.
    Run(R"(
        local E = Engine
        local map = E.SceneObject.New("Map")
        map:AddComponent("NavMeshDataBind").m_NavMeshData =
            E.NavMeshData.Build(E.NavRect(0, 0, 20, 10), {E.NavRect(0, -1, 1, 8)}, 0.25)
        hero = E.SceneObject.New("Hero")
        hero.transform.position = E.Vector3(-5, 0, 0)
        move = hero:AddComponent("ClickToMove1")
        move.speed = 4
    )");
    // The map's data is placed in the navigation world once its component has run, so the path
    // queries come after a step.
    player.Step();
    EXPECT_EQ(Eval("Engine.NavMesh.instanceCount"), "1");
    // The end point (0, -2) lies inside the wall, and a point off the walkable ground gives nil
    // rather than a path to the nearest spot.
    EXPECT_EQ(Eval("tostring(Engine.NavMesh.CalculatePath(Engine.Vector3(-5, 0, 0), Engine.Vector3(0, 0, -2)))"),
              "nil");
    // Four points are the start, the two corners at the wall's open end, and the goal.
    EXPECT_EQ(Eval("#Engine.NavMesh.CalculatePath(Engine.Vector3(-5, 0, 0), Engine.Vector3(5, 0, 0))"), "4");
    // The camera looks straight down from 20 units up. Projecting (5, 0, 0) to the screen and
    // putting the mouse there makes the click land on exactly that ground point.
    Run(R"(
        local E = Engine
        local eye = E.SceneObject.New("Camera")
        eye.transform.position = E.Vector3(0, 20, 0)
        eye.transform.rotation = E.Quaternion.Euler(90, 0, 0)
        local camera = eye:AddComponent("Camera")
        local screen = camera:WorldToScreenPoint(E.Vector3(5, 0, 0))
        E.Input.SetMousePosition(E.Vector2(screen.x, screen.y))
        E.Input.SetMouseButton(0, true)
    )");
    player.Step();
    // The button is down for a single frame, so the walk is ordered once and the rest runs without
    // input.
    Run("Engine.Input.SetMouseButton(0, false)");
    EXPECT_EQ(Eval("tostring(move.agent.hasPath)"), "true");
    // The way round the wall is about 12 units, some 3 s at speed 4, so 5 s leave time to arrive
    // and stop.
    player.StepFrames(60 * 5);
    EXPECT_EQ(Eval("string.format('%.2f %.2f', hero.transform.position.x, hero.transform.position.z)"), "5.00 0.00");
}

TEST_F(EffectsBindingsTest, TwoPlacedMapsJoinIntoOneWalkUntilOneGoes) {
    // The same 10 by 10 data is placed twice, ten units apart: west covers x -5 to 5 and east 5 to
    // 15, so they touch along x = 5.
    Run(R"(
        local E = Engine
        local room = E.NavMeshData.Build(E.NavRect(0, 0, 10, 10), {}, 0.25)
        west = E.SceneObject.New("West")
        west:AddComponent("NavMeshDataBind").m_NavMeshData = room
        east = E.SceneObject.New("East")
        east.transform.position = E.Vector3(10, 0, 0)
        east:AddComponent("NavMeshDataBind").m_NavMeshData = room
        hero = E.SceneObject.New("Hero")
        hero.transform.position = E.Vector3(-3, 0, 0)
        agent = hero:AddComponent("NavMeshAgent")
        agent.speed = 5
    )");
    player.Step();
    EXPECT_EQ(Eval("Engine.NavMesh.instanceCount"), "2");
    EXPECT_EQ(Eval("tostring(agent:SetDestination(Engine.Vector3(13, 0, 0)))"), "true");
    // From -3 to 13 is 16 units in a straight line, so the seam at x = 5 adds no detour.
    EXPECT_EQ(Eval("string.format('%.2f', agent.remainingDistance)"), "16.00");
    // 16 units at speed 5 take 3.2 s, within the 4 s stepped.
    player.StepFrames(60 * 4);
    EXPECT_EQ(Eval("string.format('%.2f %.2f', hero.transform.position.x, hero.transform.position.z)"), "13.00 0.00");
    Run("Engine.SceneObject.Destroy(east)");
    // The step lets the destroyed object go and take its part of the navigation mesh with it.
    player.Step();
    EXPECT_EQ(Eval("Engine.NavMesh.instanceCount"), "1");
    EXPECT_EQ(Eval("tostring(Engine.NavMesh.CalculatePath(Engine.Vector3(-3, 0, 0), Engine.Vector3(13, 0, 0)))"),
              "nil");
    Run("hero.transform.position = Engine.Vector3(-3, 0, 0)");
    // x = 8 lay on the east map, which is gone, so the destination is refused and the hero must
    // stay where it is.
    EXPECT_EQ(Eval("tostring(agent:SetDestination(Engine.Vector3(8, 0, 0)))"), "false");
    player.StepFrames(30);
    EXPECT_EQ(Eval("hero.transform.position.x"), "-3");
}

TEST_F(EffectsBindingsTest, MapMarkersAndOutlines) {
    Run(R"(
        local E = Engine
        local o = E.SceneObject.New("Block")
        o.transform.position = E.Vector3(10, 0, 4)
        block = o:AddComponent("PhysicsObject")
        block.RectWidth = 2
        block.RectHeight = 6
        E.Gizmos.Clear()
        GizmosUtils.DrawRect(0, 0, 1, 1, 0)
        parent = E.SceneObject.New("Parent")
    )");
    // The position is the centre: 10 - 2/2 = 9 along x, and 4 - 6/2 = 1 along z, which the height
    // is measured on.
    EXPECT_EQ(Eval("block.Xmin .. ' ' .. block.Ymin"), "9 1");
    // A rectangle is four lines. The script clears the list first, since lines drawn earlier would
    // be counted too.
    EXPECT_EQ(Eval("Engine.Gizmos.lineCount"), "4");
    // With nothing to copy the call returns nil, even though the parent is valid.
    EXPECT_EQ(Eval("tostring(GameObjCreater.CreateGameObjWithParent(nil, parent.transform))"), "nil");
}

TEST_F(EffectsBindingsTest, RenderToImageWaitsForItsImage) {
    Run(R"(
        local E = Engine
        local eye = E.SceneObject.New("Eye"):AddComponent("Camera")
        eye.orthographicSize = 2
        view = E.SceneObject.New("View"):AddComponent("RenderToImage")
        view.renderCamera = eye
        view.size = 3
    )");
    player.Step();
    // The View object has no image component, so no texture is made after a frame, while the size
    // and camera set by the script stay readable.
    EXPECT_EQ(Eval("view.size .. ' ' .. tostring(view.renderTexture) .. ' ' .. view.renderCamera.orthographicSize"),
              "3 nil 2");
}

TEST_F(EffectsBindingsTest, GhostTrailFromScript) {
    Run(R"(
        local E = Engine
        local hero = E.SceneObject.New("Hero")
        E.SceneObject.New("Body", hero.transform):AddComponent("SkinnedMeshRenderer")
        ghosts = hero:AddComponent("GhostShadow")
        ghosts:InitGhost(nil, nil)
        ghosts:ShowGhostItem(1, 0.1, false, nil)
    )");
    // One ghost has been shown, so the index stands at 1; ghostCount is read from the class table,
    // not from the instance.
    EXPECT_EQ(Eval("ghosts.curGhostIdx .. ' ' .. GhostShadow.ghostCount .. ' ' .. tostring(ghosts.isAllEnd)"),
              "1 10 false");
    // Seventy frames are about 1.17 s, by which time the trail has faded and reports its end.
    player.StepFrames(70);
    EXPECT_EQ(Eval("tostring(ghosts.isAllEnd)"), "true");
}

} // namespace
