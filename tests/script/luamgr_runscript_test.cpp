// `halvor --run-script FILE [args]`: exit status, arguments, require next to FILE, the frame loop while
// something is pending, AppMgr.Quit and the frame limit.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>

#include "GameServer.h"
#include "common/LoopbackHttpServer.h"
#include "engine/io/PackagedFiles.h"
#include "engine/resources/Texture.h"

namespace {

// Runs the real executable as a child process on a folder of its own, so the tests can judge only
// its exit status, its printed text and the files it leaves.
class RunScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep runs side by side from sharing a folder.
        dir_ =
            std::filesystem::temp_directory_path() / ("halvor-runscript-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // An earlier run that was cut short may have left files under the same name.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "package");
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before Run starts the program.
    void Write(const std::string& name, const std::string& text) { std::ofstream(dir_ / name) << text; }

    // Runs the executable; returns the exit status and keeps the output in output_.
    int Run(const std::string& script, const std::string& extra = "") {
        // The shell splits this line into words, which is how several flags can come in through
        // extra; paths with spaces would break apart. Errors are sent to the same pipe as the
        // output, so Printed finds both.
        const std::string command = std::string(HALVOR_EXECUTABLE) + " --data-dir " + (dir_ / "app").string() +
                                    " --persistent-dir " + (dir_ / "persistent").string() + " --package-dir " +
                                    (dir_ / "package").string() + " --run-script " + (dir_ / script).string() + " " +
                                    extra + " 2>&1";
        output_.clear();
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe) return -1;
        char buffer[4096];
        while (std::fgets(buffer, sizeof buffer, pipe)) output_ += buffer;
        int status = ::pclose(pipe);
        // A child ended by a signal has no exit status and gives -1, which no test expects, so a
        // crash never passes for an ordinary error.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    bool Printed(const std::string& text) const { return output_.find(text) != std::string::npos; }

    std::filesystem::path dir_;
    std::string output_;
};

TEST_F(RunScriptTest, RunsTheFileWithItsArgumentsAndModulesNextToIt) {
    Write("helper.lua", "return { answer = 42 }");
    // The words after -- reach the script both as ... and as the arg table. The helper is found
    // because it lies beside main.lua, while cjson comes with the program.
    Write("main.lua", "local a, b = ... print('args ' .. a .. ' ' .. b .. ' ' .. #arg) "
                      "print('answer ' .. require('helper').answer) print('cjson ' .. require('cjson').encode({1}))");
    EXPECT_EQ(Run("main.lua", "-- one two"), 0) << output_;
    EXPECT_TRUE(Printed("args one two 2")) << output_;
    EXPECT_TRUE(Printed("answer 42")) << output_;
    EXPECT_TRUE(Printed("cjson [1]")) << output_;
}

TEST_F(RunScriptTest, TheScreenFlagsDrawWhatTheScriptBuiltIntoScreenshots) {
    // The image is anchored to the left half of the canvas at full height, and a zero sizeDelta
    // makes it fill its anchors exactly. The routine waits ten frames, which keeps the program
    // drawing until the frame limit of 4 ends it.
    Write("screen.lua", R"(
        local root = Engine.SceneObject.New("Screen")
        root:AddComponent("Canvas")
        local left = Engine.SceneObject.New("Left", root.transform)
        local rt = Engine.RectTransform.Of(left)
        rt.anchorMin = Engine.Vector2(0, 0)
        rt.anchorMax = Engine.Vector2(0.5, 1)
        rt.sizeDelta = Engine.Vector2(0, 0)
        left:AddComponent("Image").color = Engine.Color(1, 0, 0, 1)
        coroutine.start(function() coroutine.step(10) end) -- frames to draw
    )");
    const auto shot = dir_ / "last.png", every = dir_ / "every";
    // Four frames with a picture every second one give frames 2 and 4, besides the last picture in
    // its own file.
    EXPECT_EQ(Run("screen.lua", "--frames 4 --screen 64x32 --screenshot " + shot.string() + " --screenshot-every 2 " +
                                    every.string()),
              0)
        << output_;
    std::ifstream in(shot, std::ios::binary);
    // The extra brackets keep this from being read as a function declaration.
    std::vector<std::uint8_t> png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto picture = engine::Texture::DecodePng("last", png);
    ASSERT_TRUE(picture) << output_;
    EXPECT_EQ(picture->width(), 64);
    EXPECT_EQ(picture->height(), 32);
    // The picture is 64 wide, so the red half covers x 0 to 31: x = 10 is red, and x = 50 shows
    // the black background.
    EXPECT_EQ(picture->GetPixel(10, 16), (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(picture->GetPixel(50, 16), (engine::Color{0, 0, 0, 1}));
    EXPECT_TRUE(std::filesystem::exists(every / "frame_00002.png"));
    EXPECT_TRUE(std::filesystem::exists(every / "frame_00004.png"));
    // A size without a height is a wrong command line and gives 2, apart from the 1 of a script
    // that fails.
    EXPECT_EQ(Run("screen.lua", "--screen 64"), 2);
}

TEST_F(RunScriptTest, AnErrorGivesANonZeroStatus) {
    Write("bad.lua", "error('broken on purpose')");
    EXPECT_EQ(Run("bad.lua"), 1);
    EXPECT_TRUE(Printed("broken on purpose")) << output_;
    Write("syntax.lua", "this is not lua");
    // A file that does not compile and one that does not exist give the same status as an error
    // raised while running.
    EXPECT_EQ(Run("syntax.lua"), 1);
    EXPECT_EQ(Run("missing.lua"), 1);
}

TEST_F(RunScriptTest, KeepsTheFrameLoopUntilTheScriptQuits) {
    // The script body ends at once; the timer and the routine are what keep the frames going. The
    // timer comes round three times before Quit, and the routine resumes after two frames.
    Write("timers.lua", R"(
        local ticks = 0
        OrinFramework.GameEntry.Timer:AddTimer(0, 0.02, 0, function()
            ticks = ticks + 1
            if ticks == 3 then print('three ticks') AppMgr.Quit() end
        end)
        coroutine.start(function() coroutine.step(2) print('routine resumed') end)
    )");
    // The limit of 600 only guards the test: if the timer never fired, the run would still end
    // instead of hanging.
    EXPECT_EQ(Run("timers.lua", "--frames 600"), 0) << output_;
    EXPECT_TRUE(Printed("three ticks")) << output_;
    EXPECT_TRUE(Printed("routine resumed")) << output_;
}

TEST_F(RunScriptTest, TheFrameLimitEndsAPendingScript) {
    // A global Update function runs once a frame and counts as something pending, so this script
    // would go on without end.
    Write("forever.lua",
          "frames = 0 function Update() frames = frames + 1 if frames == 5 then print('five frames') end end");
    // Reaching the limit is a normal end with status 0. Ten frames are enough for the fifth, while
    // the second script's fiftieth is never reached.
    EXPECT_EQ(Run("forever.lua", "--frames 10"), 0) << output_;
    EXPECT_TRUE(Printed("five frames")) << output_;
    Write("short.lua",
          "frames = 0 function Update() frames = frames + 1 if frames == 50 then print('fifty frames') end end");
    EXPECT_EQ(Run("short.lua", "--frames 10"), 0) << output_;
    EXPECT_FALSE(Printed("fifty frames")) << output_;
}

// The run mode has the shell's frames: the root behaviour's per-frame callbacks, hence connections.
TEST_F(RunScriptTest, ConnectionsAndUpdateActionsRunAsInTheShell) {
    halvor::GameServer server;
    // The server runs in the test's process and the script in a child, so the port has to travel
    // as an argument.
    const std::string port = std::to_string(server.Start());
    // Quits from the echo; the quit notices reach the script.
    Write("echo.lua", R"(
        local port = tonumber(arg[1])
        local ticks = 0
        AppBehaviour.BindUpdateAction(function() ticks = ticks + 1 end)
        AppBehaviour.AddQuitAppListener(function() print('quit after ' .. (ticks > 0 and 'ticks' or 'no ticks')) end)
        local client = SocketClient.New()
        client.OnConnected = function(socketType)
            print('connected ' .. socketType)
            client:Send(NetPacket.New(1001, 'hello'))
        end
        client.OnGetMsg = function(socketType, packet)
            if packet.CmdId == 1001 then print('echo ' .. packet.Data) AppMgr.Quit() end
        end
        client:Init(1)
        client:Connect('127.0.0.1', port)
    )");
    // A message goes out once connected and comes back as the echo, which calls Quit; the quit
    // listener then tells whether the update action ran before that.
    EXPECT_EQ(Run("echo.lua", "--frames 1200 -- " + port), 0) << output_;
    EXPECT_TRUE(Printed("connected 1")) << output_;
    EXPECT_TRUE(Printed("echo hello")) << output_;
    EXPECT_TRUE(Printed("quit after ticks")) << output_;

    // Without a quit: the open connection keeps the frames going, and once it is disposed nothing is
    // pending and the run ends well before the frame limit.
    Write("once.lua", R"(
        local client = SocketClient.New()
        client.OnConnected = function() print('connected at frame ' .. Engine.Time.frameCount) client:Dispose() end
        client:Init(2)
        client:Connect('127.0.0.1', tonumber(arg[1]))
        AppBehaviour.AddQuitAppListener(function() print('ended at frame ' .. Engine.Time.frameCount) end)
    )");
    EXPECT_EQ(Run("once.lua", "--frames 1200 -- " + port), 0) << output_;
    EXPECT_TRUE(Printed("connected at frame")) << output_;
    EXPECT_TRUE(Printed("ended at frame")) << output_;
    // A run that went on to the limit would print 1200 here, so its absence shows that the program
    // stopped by itself.
    EXPECT_FALSE(Printed("ended at frame 1200")) << output_;
}

TEST_F(RunScriptTest, AnAsyncPostKeepsTheFramesGoingUntilItsCallbackHasRun) {
    halvortest::LoopbackHttpServer server;
    server.server().Post("/zero",
                         [](const httplib::Request&, httplib::Response& res) { res.set_content("0", "text/plain"); });
    server.Start();
    // The script has no timer, routine or Update, so the request alone must hold the program open;
    // otherwise it would end before the answer comes.
    Write("post.lua",
          "HttpHelper.PostAsync(arg[1], 'x', nil, function(ok, text) "
          "print('answered ' .. tostring(ok) .. ' ' .. text .. ' on frame ' .. Engine.Time.frameCount) end)");
    EXPECT_EQ(Run("post.lua", "--frames 1200 -- " + server.Url("/zero")), 0) << output_;
    // The frame number is left out of the check because it depends on how fast the server answers.
    EXPECT_TRUE(Printed("answered true 0 on frame")) << output_;
}

TEST_F(RunScriptTest, AScriptDownloadsAFilePostsAFormAndShowsAWebPicture) {
    // Declared before the server, whose end joins the threads that use them.
    const std::string file(100000, 'f');
    std::mutex postedLock; // the server's thread writes it, the test reads it
    std::string posted;
    halvortest::LoopbackHttpServer http;
    http.server().Get("/file", [&](const httplib::Request&, httplib::Response& res) {
        // The length of 100000 turns up again in the script's success message, and the content is
        // compared at the end.
        res.set_content(file, "application/octet-stream");
    });
    http.server().Post("/form", [&](const httplib::Request& req, httplib::Response& res) {
        const std::string name = req.get_param_value("name");
        {
            std::lock_guard lock(postedLock);
            posted = name;
        }
        res.set_content("thanks " + name, "text/plain");
    });
    http.server().Get("/picture", [](const httplib::Request&, httplib::Response& res) {
        // The picture is made on the spot, and its unusual size of 4 by 3 is how the script's
        // output proves that it was this one.
        engine::Texture picture("p", 4, 3);
        auto png = picture.EncodePng();
        res.set_content(std::string(png.begin(), png.end()), "image/png");
    });
    http.Start();
    // Three jobs run side by side, and finished counts them down so that the last one quits. A
    // failed download counts as well, so the run ends with its message instead of going on to the
    // frame limit.
    Write("net.lua", R"(
        local base, dir = ...
        local GameEntry = OrinFramework.GameEntry
        local left = 3
        local function finished() left = left - 1 if left == 0 then AppMgr.Quit() end end
        local dl = GameEntry.Download
        local starts = 0
        dl.DownloadStart:Add(function(sender, e) starts = starts + 1 end)
        dl.DownloadSuccess:Add(function(sender, e)
            print('downloaded ' .. e.CurrentLength .. ' ' .. e.UserData .. ' after ' .. starts .. ' start')
            finished()
        end)
        dl.DownloadFailure:Add(function(sender, e) print('download failed ' .. e.ErrorMessage) finished() end)
        dl:AddDownload(dir .. '/got/file.bin', base .. '/file', false, 'tag')
        coroutine.start(function()
            coroutine.step(1) -- the web request agents come with the first frame
            local web = GameEntry.WebRequest
            local form = WWWForm.New()
            form:AddField('name', '玩家')
            web:AddWebRequest(base .. '/form', nil, form, 0, nil, function(ok, text)
                print('posted ' .. tostring(ok) .. ' ' .. text .. ' agents ' .. web.TotalAgentCount)
                finished()
            end)
            local image = Engine.SceneObject.New('Picture'):AddComponent('OrinFramework.WebTextureImage')
            image:LoadWebTexture(base .. '/picture')
            while not image.RawImage.texture do coroutine.step(1) end
            print('picture ' .. image.RawImage.texture.width .. 'x' .. image.RawImage.texture.height)
            GameEntry.WebTexture:ClearAll()
            finished()
        end)
    )");
    EXPECT_EQ(Run("net.lua", "--frames 3000 -- " + http.Base() + " " + dir_.string()), 0) << output_;
    // The user data given to AddDownload comes back with the event, and one start event was seen
    // before the success.
    EXPECT_TRUE(Printed("downloaded 100000 tag after 1 start")) << output_;
    // The name is not ASCII, so this also shows that the form's encoding and the answer's text
    // survive the round trip.
    EXPECT_TRUE(Printed("posted true thanks 玩家 agents 3")) << output_;
    EXPECT_TRUE(Printed("picture 4x3")) << output_;
    {
        // The child has ended, but the handler ran on a server thread of this process, so reading
        // its result still takes the lock.
        std::lock_guard lock(postedLock);
        EXPECT_EQ(posted, "玩家");
    }
    // The test never makes the got folder, so the download has to create it before writing the
    // file.
    EXPECT_EQ(engine::ReadFileText((dir_ / "got" / "file.bin").string()), file);
}

} // namespace
