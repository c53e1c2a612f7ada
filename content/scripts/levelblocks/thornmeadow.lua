-- Meadow with three cursed hearts on the lane: each one touched costs a life, so they are
-- jumped (Space) or the game is lost.
thornmeadow = {}

-- kind, tag, x, y, z: the hearts float on the walking lane, 80 over the ground.
local objects = {
    { "harmpickup", "x1", -400, 80, 0 },
    { "harmpickup", "x2", 0, 80, 0 },
    { "harmpickup", "x3", 400, 80, 0 },
}

function thornmeadow.make(id)
    local b = RenderableLevelBlock(id)
    b:setWidth(2000)
    b:setYPosition(0)
    b:limitZRange(-300, 300)
    b:setSpawnPointLeft(-750, 60, 0)
    b:setSpawnPointRight(750, 60, 0)
    local factory = getObjectFactory()
    local terrain = factory:getLevelBlockTerrain("meadow", id .. "t_")
    if terrain then
        b:setTerrain(terrain)
    else
        print(id .. ": no terrain \"meadow\"")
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
