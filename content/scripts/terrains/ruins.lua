-- Flat ground by a ruined colonnade at dusk, rocks and ferns in front.
ruins = {}

function ruins.make(id)
    local t = RenderableLevelBlockTerrain(id)
    t:setForeground(Terrain(id .. "fg_", "foreground_1.mesh", Terrain.FOREGROUND, 1, 1, 1))
    t:setBackground(Terrain(id .. "bg_", "background_3.mesh", Terrain.BACKGROUND, 1, 1, 1))
    t:setBackgroundImage(Terrain(id .. "bi_", "backdrop_2.mesh", Terrain.BACKGROUND_IMAGE, 1, 1, 1))
    t:setFront(Terrain(id .. "fr_", "front_2.mesh", Terrain.FRONT, 1, 1, 1))
    return t
end
