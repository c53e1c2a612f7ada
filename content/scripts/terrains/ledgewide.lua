-- Ground at 100 along the pine cliffs, for 4000 wide blocks.
ledgewide = {}

function ledgewide.make(id)
    local t = RenderableLevelBlockTerrain(id)
    t:setForeground(Terrain(id .. "fg_", "foreground_2.mesh", Terrain.FOREGROUND, 2, 1, 1))
    t:setBackground(Terrain(id .. "bg_", "background_2.mesh", Terrain.BACKGROUND, 2, 1, 1))
    t:setBackgroundImage(Terrain(id .. "bi_", "backdrop_1.mesh", Terrain.BACKGROUND_IMAGE, 2, 1, 1))
    return t
end
