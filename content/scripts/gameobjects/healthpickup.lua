-- A red heart that gives the player 25 health and disappears.
healthpickup = {}

function healthpickup.make(id)
    local o = Pickup(id)
    local look = RendererComponent(id .. "_renderer")
    look:setMesh("health.mesh")
    o:addGOC(look)
    -- Floats where it is put: a body that only reports touches.
    local body = PhysicsComponent(id .. "_physics")
    body:lockPosition(true, true, true)
    body:lockRotation(true, true, true)
    o:addGOC(body)
    -- A few twinkles around it, so it catches the eye.
    local sparkle = ParticleComponent(id .. "_particles")
    sparkle:addType("sparkle", "Tarvok/PickupSparkle", 0, 0, 0, true, -1)
    o:addGOC(sparkle)
    o:setHealthChange(25)
    return o
end
