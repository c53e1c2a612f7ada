-- The grassy mound among the ruins at dusk.
-- No front plants: the mound would bury them.
duskhills = {}

function duskhills.make(id)
    local t = RenderableLevelBlockTerrain(id)
    t:setForeground(Terrain(id .. "fg_", "foreground_4.mesh", Terrain.FOREGROUND, 1, 1, 1))
    t:setBackground(Terrain(id .. "bg_", "background_3.mesh", Terrain.BACKGROUND, 1, 1, 1))
    t:setBackgroundImage(Terrain(id .. "bi_", "backdrop_2.mesh", Terrain.BACKGROUND_IMAGE, 1, 1, 1))
    return t
end
