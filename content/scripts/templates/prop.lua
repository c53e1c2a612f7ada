-- A template for a new kind of object that stands in a block and can be pushed about.
-- Rename "newprop" everywhere to the new kind's name, then save it in the game objects'
-- folder under that name (scripts/gameobjects/<name>.lua).
newprop = {}

function newprop.make(id)
    local o = GameObject(id)
    local look = RendererComponent(id .. "_renderer")
    look:setMesh("box.mesh")
    look:setScale(1, 1, 1)
    o:addGOC(look)
    local body = PhysicsComponent(id .. "_physics")
    body:setMass(20)
    -- Moves only in the plane of play.
    body:lockPosition(false, false, true)
    o:addGOC(body)
    o:addGOC(FrameUpdateComponent(id .. "_frameListener"))
    return o
end
