-- Flat meadow under a day sky, forest hills behind and grass in front; 2000 wide.
meadow = {}

function meadow.make(id)
    local t = RenderableLevelBlockTerrain(id)
    t:setForeground(Terrain(id .. "fg_", "foreground_1.mesh", Terrain.FOREGROUND, 1, 1, 1))
    t:setBackground(Terrain(id .. "bg_", "background_1.mesh", Terrain.BACKGROUND, 1, 1, 1))
    t:setBackgroundImage(Terrain(id .. "bi_", "backdrop_1.mesh", Terrain.BACKGROUND_IMAGE, 1, 1, 1))
    t:setFront(Terrain(id .. "fr_", "front_1.mesh", Terrain.FRONT, 1, 1, 1))
    return t
end
