-- The ruins for 4000 wide blocks: every layer stretched to twice its length.
ruinswide = {}

function ruinswide.make(id)
    local t = RenderableLevelBlockTerrain(id)
    t:setForeground(Terrain(id .. "fg_", "foreground_1.mesh", Terrain.FOREGROUND, 2, 1, 1))
    t:setBackground(Terrain(id .. "bg_", "background_3.mesh", Terrain.BACKGROUND, 2, 1, 1))
    t:setBackgroundImage(Terrain(id .. "bi_", "backdrop_2.mesh", Terrain.BACKGROUND_IMAGE, 2, 1, 1))
    t:setFront(Terrain(id .. "fr_", "front_2.mesh", Terrain.FRONT, 2, 1, 1))
    return t
end
