-- A glowing red heart that takes 150 health: touching it costs the player a life.
harmpickup = {}

function harmpickup.make(id)
    local o = Pickup(id)
    local look = RendererComponent(id .. "_renderer")
    look:setMesh("health.mesh")
    look:setScale(1.5, 1.5, 1.5)
    o:addGOC(look)
    local body = PhysicsComponent(id .. "_physics")
    body:lockPosition(true, true, true)
    body:lockRotation(true, true, true)
    o:addGOC(body)
    o:setHealthChange(-150)
    return o
end
