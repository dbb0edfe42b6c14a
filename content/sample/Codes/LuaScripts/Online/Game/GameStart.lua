-- The Online edition's start of play.
local GameStart = {}

function GameStart.Run()
    Log("GameStart: Online edition, channel", AppMgr.GetChannelInfo())
end

return GameStart
