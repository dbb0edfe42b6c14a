-- The Morva edition's start of play.
local GameStart = {}

function GameStart.Run()
    Log("GameStart: Morva edition, channel", AppMgr.GetChannelInfo())
end

return GameStart
