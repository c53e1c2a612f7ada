-- The glowing trail under the pointer while a spell is drawn.
mouseEmitter = {}

function mouseEmitter.make(id)
    local o = ParticleEmitter(id)
    o:addType("trail", "Tarvok/PointerTrail", 0, 0, 0, true, -1)
    return o
end
