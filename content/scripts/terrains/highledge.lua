-- The highest ground, at 200, up among the rock pillars and pines.
highledge = {}

function highledge.make(id)
    local t = RenderableLevelBlockTerrain(id)
    t:setForeground(Terrain(id .. "fg_", "foreground_3.mesh", Terrain.FOREGROUND, 1, 1, 1))
    t:setBackground(Terrain(id .. "bg_", "background_2.mesh", Terrain.BACKGROUND, 1, 1, 1))
    t:setBackgroundImage(Terrain(id .. "bi_", "backdrop_1.mesh", Terrain.BACKGROUND_IMAGE, 1, 1, 1))
    return t
end
