-- A long walk through the ruins past an old flight of steps.
ruinsstairs = {}

-- kind, tag, x, y, z: the steps and crates stand behind the walking lane (z = -200),
-- pickups float on it 80 over the ground.
local objects = {
    { "stairs", "s1", -600, 0, -200 },
    { "crate", "c1", -250, 40, -200 },
    { "crate", "c2", 800, 40, -200 },
    { "crate", "c3", 1200, 40, -200 },
    { "healthpickup", "h1", -1200, 80, 0 },
    { "manapickup", "m1", 200, 80, 0 },
    { "healthpickup", "h2", 1300, 80, 0 },
    { "brute", "e1", 500, 20, 0, patrol = { 300, 1000 } },
}

function ruinsstairs.make(id)
    local b = RenderableLevelBlock(id)
    b:setWidth(4000)
    b:setYPosition(0)
    b:limitZRange(-300, 300)
    b:setSpawnPointLeft(-1750, 60, 0)
    b:setSpawnPointRight(1750, 60, 0)
    local factory = getObjectFactory()
    local terrain = factory:getLevelBlockTerrain("ruinswide", id .. "t_")
    if terrain then
        b:setTerrain(terrain)
    else
        print(id .. ": no terrain \"ruinswide\"")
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
