-- The mound again, among the ruins at dusk.
duskmound = {}

-- kind, tag, x, y, z: crates stand behind the walking lane (z = -200), pickups float
-- on it 80 over the ground.
local objects = {
    { "crate", "c1", -300, 160, -200 },
    { "crate", "c2", 200, 160, -200 },
    { "manapickup", "m1", 0, 200, 0 },
    { "healthpickup", "h1", 550, 140, 0 },
    { "scout", "e1", -600, 200, 0, patrol = { -850, -350 } },
}

function duskmound.make(id)
    local b = RenderableLevelBlock(id)
    b:setWidth(2000)
    b:setYPosition(0)
    b:limitZRange(-300, 300)
    b:setSpawnPointLeft(-750, 60, 0)
    b:setSpawnPointRight(750, 60, 0)
    local factory = getObjectFactory()
    local terrain = factory:getLevelBlockTerrain("duskhills", id .. "t_")
    if terrain then
        b:setTerrain(terrain)
    else
        print(id .. ": no terrain \"duskhills\"")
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
