-- A crate conjured by a spell: it pops into being, falls, tumbles and can be pushed.
solidBoxPop = {}

function solidBoxPop.make(id)
    local o = GameObject(id)
    local look = RendererComponent(id .. "_renderer")
    look:setMesh("box.mesh")
    o:addGOC(look)
    local body = PhysicsComponent(id .. "_physics")
    body:setMass(20)
    body:lockPosition(false, false, true)
    o:addGOC(body)
    o:addGOC(FrameUpdateComponent(id .. "_frameListener"))
    o:addGOC(SoundComponent(id .. "_sound"))
    return o
end
