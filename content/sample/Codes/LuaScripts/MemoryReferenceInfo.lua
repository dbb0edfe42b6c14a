-- Lua memory snapshots for the developer hooks: a snapshot is the memory in use and the size of every
-- global table; the comparison lists what grew between two snapshots.
local M = { m_cMethods = {} }

local function Snapshot()
    local lines = { string.format("memory %.1f KB", collectgarbage("count")) }
    local names = {}
    for k, v in pairs(_G) do
        if type(v) == "table" and type(k) == "string" then names[#names + 1] = k end
    end
    table.sort(names)
    for _, k in ipairs(names) do
        local n = 0
        for _ in pairs(_G[k]) do n = n + 1 end
        lines[#lines + 1] = k .. " " .. n
    end
    return lines
end

local function Write(path, lines)
    local f = assert(io.open(path, "w"))
    f:write(table.concat(lines, "\n"), "\n")
    f:close()
end

local function Read(path)
    local map = {}
    for line in io.lines(path) do
        local k, n = line:match("^(%S+) (%S+)")
        if k then map[k] = tonumber(n) end
    end
    return map
end

function M.m_cMethods.DumpMemorySnapshot(folder, tag, maxRescords)
    local path = folder .. "LuaMemRefInfo-All-[" .. tag .. "].txt"
    Write(path, Snapshot())
    Log("MemoryReferenceInfo: wrote", path)
end

function M.m_cMethods.DumpMemorySnapshotComparedFile(folder, tag, maxRescords, before, after)
    local a, b = Read(before), Read(after)
    local lines = {}
    for k, n in pairs(b) do
        if n ~= (a[k] or 0) then lines[#lines + 1] = k .. " " .. tostring(a[k] or 0) .. " -> " .. tostring(n) end
    end
    table.sort(lines)
    local path = folder .. "LuaMemRefInfo-All-[" .. tag .. "].txt"
    Write(path, lines)
    Log("MemoryReferenceInfo: compared into", path)
end

return M
