-- A blue crystal that gives the player 30 mana and disappears.
manapickup = {}

function manapickup.make(id)
    local o = Pickup(id)
    local look = RendererComponent(id .. "_renderer")
    look:setMesh("mana.mesh")
    o:addGOC(look)
    local body = PhysicsComponent(id .. "_physics")
    body:lockPosition(true, true, true)
    body:lockRotation(true, true, true)
    o:addGOC(body)
    -- A few twinkles around it, so it catches the eye.
    local sparkle = ParticleComponent(id .. "_particles")
    sparkle:addType("sparkle", "Tarvok/PickupSparkle", 0, 0, 0, true, -1)
    o:addGOC(sparkle)
    o:setManaChange(30)
    return o
end
