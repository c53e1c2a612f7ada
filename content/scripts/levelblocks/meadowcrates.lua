-- A long meadow with crates piled along the way and crystals to collect.
meadowcrates = {}

-- kind, tag, x, y, z: crates stand behind the walking lane (z = -200), pickups float
-- on it 80 over the ground.
local objects = {
    { "crate", "c1", -1200, 40, -200 },
    { "crate", "c2", -1110, 40, -200 },
    { "crate", "c3", 400, 40, -200 },
    { "crate", "c4", 490, 40, -200 },
    { "crate", "c5", 445, 121, -200 },
    { "crate", "c6", 1300, 40, -200 },
    { "manapickup", "m1", -700, 80, 0 },
    { "healthpickup", "h1", 0, 80, 0 },
    { "manapickup", "m2", 900, 80, 0 },
    { "lift", "l1", -400, 80, 0, travel = { 80, 420, 90 } },
    { "manapickup", "m3", -400, 560, 0 },
    { "scout", "e1", 1600, 20, 0, patrol = { 1150, 1850 } },
}

function meadowcrates.make(id)
    local b = RenderableLevelBlock(id)
    b:setWidth(4000)
    b:setYPosition(0)
    b:limitZRange(-300, 300)
    b:setSpawnPointLeft(-1750, 60, 0)
    b:setSpawnPointRight(1750, 60, 0)
    local factory = getObjectFactory()
    local terrain = factory:getLevelBlockTerrain("meadowwide", id .. "t_")
    if terrain then
        b:setTerrain(terrain)
    else
        print(id .. ": no terrain \"meadowwide\"")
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
