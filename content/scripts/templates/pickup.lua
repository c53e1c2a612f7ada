-- A template for a new pickup: it floats where it is put and changes the player's health when
-- touched. Rename "newpickup" everywhere to the new kind's name, then save it in the game
-- objects' folder under that name (scripts/gameobjects/<name>.lua).
newpickup = {}

function newpickup.make(id)
    local o = Pickup(id)
    local look = RendererComponent(id .. "_renderer")
    look:setMesh("health.mesh")
    o:addGOC(look)
    local body = PhysicsComponent(id .. "_physics")
    body:lockPosition(true, true, true)
    body:lockRotation(true, true, true)
    o:addGOC(body)
    o:setHealthChange(10)
    return o
end
