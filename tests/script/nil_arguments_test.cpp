// A nil from a script where the shell has a rule for a missing argument: the call reaches that rule
// (a log line, a default, a nil result or the function's own error) instead of a Lua argument error.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "ScriptTestSupport.h"
#include "assets/AssetBundleMgr.h"
#include "engine/platform/Application.h"
#include "engine/scene/Player.h"
#include "engine/scene/SceneObject.h"
#include "framework/DownloadComponent.h"
#include "framework/EntityComponent.h"
#include "framework/WebRequestComponent.h"
#include "script/ScriptRuntime.h"
#include "script/binding/Stack.h"
#include "script/bindings/Bindings.h"

namespace {

namespace fs = std::filesystem;

// The members live in this class while the Lua state belongs to the base, so the state outlives
// them. The destructor therefore has to take the members out of Lua's reach before they are
// destroyed. The constructor goes the other way: folder and paths first, then the log listener,
// then the bindings, and last the globals that the calls in the table use.
class NilArgumentsTest : public ScriptTest {
protected:
    NilArgumentsTest() {
        fs::remove_all(root);
        fs::create_directories(root);
        // The first path ends in a slash because the test joins dataPath() and a file name with no
        // separator of its own.
        engine::Application::SetPaths(root.string() + "/", root.string(), root.string());
        engine::Log::SetEnabled(true);
        infoListener_ = engine::Log::AddListener([this](engine::LogLevel level, const std::string& text) {
            // Lines at error level are left out here; the test looks for those in `errors`. Every
            // other level lands in `infos`, warnings included.
            if (level != engine::LogLevel::Error) infos.push_back(text);
        });
        halvor::RegisterBindings(L());
        halvor::ScriptRuntime::Install(L());
        engine::SceneObject* host = engine::SceneObject::Create("Framework");
        Global("downloads", host->AddComponent<halvor::OrinFramework::DownloadComponent>());
        Global("requests", host->AddComponent<halvor::OrinFramework::WebRequestComponent>());
        Global("entities", host->AddComponent<halvor::OrinFramework::EntityComponent>());
        // Unlike the three components above, this object is a member of the fixture and Lua gets a
        // bare pointer to it, which is why the destructor clears the global.
        Global("resources", &bundles);
        // The StopCoroutine rows need one argument that is not nil, so that the other argument
        // alone sets off the null rule.
        Run(R"(mono = Engine.SceneObject.New("Mono"):AddComponent("SpriteRenderer"))");
    }
    ~NilArgumentsTest() override {
        // The listener captures `this` and writes to `infos`, so it has to go before the members
        // do.
        engine::Log::RemoveListener(infoListener_);
        // Clearing the globals makes the wrappers unreachable, and the full collection then
        // finalizes them while `bundles` and `player` still exist.
        Run("mono = nil resources = nil downloads = nil requests = nil entities = nil collectgarbage()");
        fs::remove_all(root);
    }

    // Publishes an object to the scripts under a global name. Push leaves one value on the Lua
    // stack and lua_setglobal takes it off again, so the stack is as high afterwards as before.
    template <class T> void Global(const char* name, T* object) {
        halvor::lua::Stack<T*>::Push(L(), object);
        lua_setglobal(L(), name);
    }

    // Compares whole lines: a line that merely contains the text does not count.
    bool Logged(const std::vector<std::string>& lines, const std::string& text) const {
        return std::find(lines.begin(), lines.end(), text) != lines.end();
    }

    // The constructor empties this folder before use, so a Screenshot.png left by a run that was
    // cut short cannot satisfy the file check at the end of the test.
    fs::path root = fs::temp_directory_path() / "halvor_nil_arguments";
    // Built before the constructor body creates scene objects, and declared ahead of `bundles`, so
    // it is also destroyed after it. The test never steps it: what it checks happens during the
    // calls themselves.
    engine::Player player{engine::ClockKind::Manual};
    halvor::AssetBundleMgr bundles;
    std::vector<std::string> infos;

private:
    int infoListener_ = 0;
};

// The unnamed namespace keeps this type apart from the NilCase in nil_callback_test.cpp, which has
// other fields.
struct NilCase {
    const char* call;       // a Lua expression passing nil for the missing argument
    const char* raised;     // the function's own error, or "" when the call runs through
    const char* result;     // tostring() of what it returns, checked when nothing is raised
    const char* errorLine;  // a line logged as an error, or ""
    const char* infoLine;   // a line logged as information ("{data}" stands for the data folder), or ""
};

// Each row is run once and then checked for its error, its result and its log lines. An empty
// expected log line makes no claim: such a row passes whether or not something was logged.
TEST_F(NilArgumentsTest, ANilArgumentGetsTheHandlingOfAMissingOne) {
    // Rows that expect "[]" wrap the call in brackets because joining nil to a string raises an
    // error in Lua. "[]" therefore proves that an empty string came back and not nil. The other
    // results differ by kind of call: loads that take a callback answer false, the immediate ones
    // nil, and ShowEntity 0.
    const NilCase cases[] = {
        {"CameraUtil.CaptureScreen(nil, 2)", "", "nil", "截屏将图片保存到磁盘时，图片名为Null", ""},
        {"CameraUtil.CaptureFullScreen(nil)", "", "nil", "截屏将图片保存到磁盘时，图片名为Null", ""},
        {"CameraUtil.SavePicToDisk('picture bytes', nil, nil)", "", "nil", "将图片保存到磁盘时，图片名为Null",
         "截屏了一张照片: {data}Screenshot.png"},
        {"CameraUtil.SavePicToDisk(nil, nil, nil)", "", "nil", "将图片保存到磁盘时，图片名为Null",
         "截屏了一张照片: {data}Screenshot.png"},
        {"CameraUtil.StopCoroutine(mono, nil)", "", "nil", "error StopCoroutine mono or coro is null", ""},
        {"CameraUtil.StopCoroutine(nil, 1)", "", "nil", "error StopCoroutine mono or coro is null", ""},
        {"GzipUtils.Compress(nil)", "", "nil", "", ""},
        {"GzipUtils.Decompress(nil)", "", "nil", "", ""},
        {"'[' .. GzipUtils.GZipCompressString(nil) .. ']'", "", "[]", "", ""},
        {"'[' .. GzipUtils.DecompressString(nil) .. ']'", "", "[]", "", ""},
        {"'[' .. GzipUtils.DecompressString(nil, 3) .. ']'", "", "[]", "", ""},
        {"ScanCore.CloudTextScan.CheckMultiText(nil)", "", "nil", "", ""},
        {"'[' .. PathUtils.PathToBundleName(nil) .. ']'", "", "[]", "", ""},
        {"'[' .. PathUtils.PathToBundleName(nil, 'online_') .. ']'", "", "[]", "", ""},
        {"'[' .. PathUtils.ToChannelBundleName(nil) .. ']'", "", "[]", "", ""},
        {"resources:LoadAsset(nil, function() end)", "", "false", "", ""},
        {"resources:LoadAssetInBundle(nil, nil, function() end)", "", "false", "", ""},
        {"resources:LoadSceneBundle(nil, function() end)", "", "false", "", ""},
        {"resources:LoadAssetImmediately(nil)", "", "nil", "", ""},
        {"resources:LoadAssetInBundleImmediately('a', nil)", "", "nil", "", ""},
        {"resources:LoadSpriteAssetImmediately(nil)", "", "nil", "", ""},
        {"resources:LoadSpriteInAtlasImmediately(nil, 'atlas')", "", "nil", "", ""},
        {"resources:LoadTextAsset(nil, function() end)", "", "false", "", ""},
        {"resources:LoadTextAssetImmediately(nil)", "", "nil", "", ""},
        {"entities:ShowEntity(nil, 'Hero')", "", "0", "", ""},
        {"entities:ShowEntity(nil, 'Hero', function() end, 'tag')", "", "0", "", ""},
        {"downloads:AddDownload(nil, 'http://127.0.0.1:1/f', false)", "downloadPath is null", "", "", ""},
        {"downloads:AddDownload('got/f', nil, false, 'tag')", "downloadUri is null", "", "", ""},
        {"requests:AddWebRequest(nil, function() end)", "Web request uri is invalid.", "", "", ""},
        {"requests:AddWebRequest(nil, 'data', function() end)", "Web request uri is invalid.", "", "", ""},
        {"requests:AddWebTextureRequest(nil, function() end)", "Web request uri is invalid.", "", "", ""},
    };
    const std::string data = engine::Application::dataPath();
    for (const NilCase& c : cases) {
        SCOPED_TRACE(c.call);
        // Several rows expect the same line, such as the first two, so lines from an earlier row
        // must not be there to satisfy a later one.
        errors.clear();
        infos.clear();
        // The inner pair of parentheses cuts the call down to exactly one value. A function that
        // returns nothing then yields nil, whereas a bare tostring(f()) would get no argument and
        // raise an error of its own.
        const std::string call = std::string("result = tostring((") + c.call + "))";
        // The match is exact, so a row with an empty `raised` fails on any error at all, a Lua
        // argument error included.
        EXPECT_EQ(ErrorOf(call), c.raised);
        // When the call raises, the assignment to `result` never takes place and the global still
        // holds the value of an earlier row, so it is not looked at.
        if (*c.raised == '\0') {
            EXPECT_EQ(Eval("result"), c.result);
        }
        if (*c.errorLine) {
            EXPECT_TRUE(Logged(errors, c.errorLine)) << (errors.empty() ? "" : errors.front());
        }
        std::string info = c.infoLine;
        // The placeholder is six characters long, hence the 6. With a data folder of /tmp/x/ the
        // expected line ends in /tmp/x/Screenshot.png.
        if (auto at = info.find("{data}"); at != std::string::npos) info.replace(at, 6, data);
        if (!info.empty()) {
            EXPECT_TRUE(Logged(infos, info)) << (infos.empty() ? "" : infos.front());
        }
    }
    // A missing name is saved as "Screenshot" in the data folder, a screen capture asked for as
    // "Screenshot.png" (no renderer here, which the capture logs with the name it was given).
    EXPECT_TRUE(fs::exists(data + "Screenshot.png"));
    // The first row passes 2 and checks for the line about the null name; this call passes 1 and
    // checks which name the capture was given. The list is emptied so that the line found comes
    // from this call.
    errors.clear();
    Run("CameraUtil.CaptureScreen(nil, 1)");
    EXPECT_TRUE(Logged(errors, "Screenshot: no renderer for Screenshot.png"));
}

} // namespace
