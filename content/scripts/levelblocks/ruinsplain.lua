-- Empty ruins, kept clear: the run-out behind a level's finish.
ruinsplain = {}

function ruinsplain.make(id)
    local b = RenderableLevelBlock(id)
    b:setWidth(2000)
    b:setYPosition(0)
    b:limitZRange(-300, 300)
    b:setSpawnPointLeft(-750, 60, 0)
    b:setSpawnPointRight(750, 60, 0)
    local factory = getObjectFactory()
    local terrain = factory:getLevelBlockTerrain("ruins", id .. "t_")
    if terrain then
        b:setTerrain(terrain)
    else
        print(id .. ": no terrain \"ruins\"")
    end
    return b
end
