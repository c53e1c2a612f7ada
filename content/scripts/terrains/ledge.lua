-- Raised meadow with its ground at 100 under the forest hills.
-- No front plants: they stand on y = 0 and would be buried.
ledge = {}

function ledge.make(id)
    local t = RenderableLevelBlockTerrain(id)
    t:setForeground(Terrain(id .. "fg_", "foreground_2.mesh", Terrain.FOREGROUND, 1, 1, 1))
    t:setBackground(Terrain(id .. "bg_", "background_1.mesh", Terrain.BACKGROUND, 1, 1, 1))
    t:setBackgroundImage(Terrain(id .. "bi_", "backdrop_1.mesh", Terrain.BACKGROUND_IMAGE, 1, 1, 1))
    return t
end
