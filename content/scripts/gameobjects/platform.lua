-- A floating stone platform conjured by a spell: it stays where it was put.
platform = {}

function platform.make(id)
    local o = GameObject(id)
    local look = RendererComponent(id .. "_renderer")
    look:setMesh("platform.mesh")
    o:addGOC(look)
    local body = PhysicsComponent(id .. "_physics")
    body:lockPosition(true, true, true)
    body:lockRotation(true, true, true)
    o:addGOC(body)
    return o
end
