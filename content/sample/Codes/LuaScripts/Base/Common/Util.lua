-- Small helpers shared by both editions.
local lpeg = require("lpeg")
local Util = {}

local name = lpeg.C((1 - lpeg.S("=;")) ^ 1)
local pair = lpeg.Cg(name * "=" * name)
local pairs_ = lpeg.Cf(lpeg.Ct("") * (pair * (";" * pair) ^ 0), rawset)

-- "a=1;b=2" -> "a:1 b:2" (keys sorted).
function Util.DescribePairs(text)
    local map = lpeg.match(pairs_, text) or {}
    local keys = {}
    for k in pairs(map) do keys[#keys + 1] = k end
    table.sort(keys)
    for i, k in ipairs(keys) do keys[i] = k .. ":" .. map[k] end
    return table.concat(keys, " ")
end

function Util.FirstLine(text)
    return (text:match("^[^\r\n]*"))
end

-- Sizes and places a UI object: anchored at its parent's centre unless anchors are given (one anchor
-- for both corners when only anchorMin is). Returns its RectTransform.
function Util.Rect(object, size, position, anchorMin, anchorMax)
    local rt = Engine.RectTransform.Of(object)
    anchorMin = anchorMin or Engine.Vector2(0.5, 0.5)
    rt.anchorMin = anchorMin
    rt.anchorMax = anchorMax or anchorMin
    rt.sizeDelta = size
    rt.anchoredPosition = position
    return rt
end

return Util
