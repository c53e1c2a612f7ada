-- A grassy mound (0 at both ends, 120 in the middle) before rock pillars and pines.
-- No front plants: the mound would bury them.
hills = {}

function hills.make(id)
    local t = RenderableLevelBlockTerrain(id)
    t:setForeground(Terrain(id .. "fg_", "foreground_4.mesh", Terrain.FOREGROUND, 1, 1, 1))
    t:setBackground(Terrain(id .. "bg_", "background_2.mesh", Terrain.BACKGROUND, 1, 1, 1))
    t:setBackgroundImage(Terrain(id .. "bi_", "backdrop_1.mesh", Terrain.BACKGROUND_IMAGE, 1, 1, 1))
    return t
end
