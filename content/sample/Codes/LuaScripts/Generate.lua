-- Entry of the generator run (LuaMgr:StartTestScriptEngine): content tools written in Lua start here.
function Main()
    Engine.Log.Info("Generate: the generator script ran")
end
