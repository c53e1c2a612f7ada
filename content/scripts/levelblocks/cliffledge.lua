-- The top of the climb, at 200 among the rock pillars.
cliffledge = {}

-- kind, tag, x, y, z: crates stand behind the walking lane (z = -200), pickups float
-- on it 80 over the ground.
local objects = {
    { "crate", "c1", -400, 240, -200 },
    { "crate", "c2", -310, 240, -200 },
    { "crate", "c3", -355, 321, -200 },
    { "healthpickup", "h1", 0, 280, 0 },
    { "manapickup", "m1", 400, 280, 0 },
}

function cliffledge.make(id)
    local b = RenderableLevelBlock(id)
    b:setWidth(2000)
    b:setYPosition(0)
    b:limitZRange(-300, 300)
    b:setSpawnPointLeft(-750, 260, 0)
    b:setSpawnPointRight(750, 260, 0)
    local factory = getObjectFactory()
    local terrain = factory:getLevelBlockTerrain("highledge", id .. "t_")
    if terrain then
        b:setTerrain(terrain)
    else
        print(id .. ": no terrain \"highledge\"")
    end
    for _, p in ipairs(objects) do
        local o = factory:getGameObject(p[1], id .. p[2] .. "_")
        if o then
            o:changePosition(p[3], p[4], p[5])
            b:addObject(o)
        else
            print(id .. ": no game object \"" .. p[1] .. "\" for " .. p[2])
        end
    end
    return b
end
