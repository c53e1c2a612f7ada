-- The burst of light of the force field, shown where the field is cast.
blastEmitter = {}

function blastEmitter.make(id)
    local o = ParticleEmitter(id)
    o:addType("blast", "Tarvok/Blast", 0, 0, 0, false, -1)
    return o
end
