-- A long stretch at 100 along the pine cliffs, on the way back down.
ledgerun = {}

-- kind, tag, x, y, z: crates stand behind the walking lane (z = -200), pickups float
-- on it 80 over the ground.
local objects = {
    { "crate", "c1", -1000, 140, -200 },
    { "crate", "c2", 600, 140, -200 },
    { "crate", "c3", 690, 140, -200 },
    { "manapickup", "m1", -1300, 180, 0 },
    { "healthpickup", "h1", -300, 180, 0 },
    { "manapickup", "m2", 1100, 180, 0 },
    { "brute", "e1", 200, 120, 0, patrol = { -100, 500 } },
    { "scout", "e2", 1500, 120, 0, patrol = { 1250, 1800 } },
}

function ledgerun.make(id)
    local b = RenderableLevelBlock(id)
    b:setWidth(4000)
    b:setYPosition(0)
    b:limitZRange(-300, 300)
    b:setSpawnPointLeft(-1750, 160, 0)
    b:setSpawnPointRight(1750, 160, 0)
    local factory = getObjectFactory()
    local terrain = factory:getLevelBlockTerrain("ledgewide", id .. "t_")
    if terrain then
        b:setTerrain(terrain)
    else
        print(id .. ": no terrain \"ledgewide\"")
    end
    for _, p in ipairs(objects) do
        local o = factory:getGameObject(p[1], id .. p[2] .. "_")
        if o then
            o:changePosition(p[3], p[4], p[5])
            b:addObject(o)
            -- Enemies patrol a stretch of the block; a lift travels between two heights.
            if p.patrol then
                _G[p[1]].patrol(o, p.patrol[1], p.patrol[2])
            elseif p.travel then
                _G[p[1]].travel(o, p.travel[1], p.travel[2], p.travel[3])
            end
        else
            print(id .. ": no game object \"" .. p[1] .. "\" for " .. p[2])
        end
    end
    return b
end
