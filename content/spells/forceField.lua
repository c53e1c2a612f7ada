-- A blast where the stroke began: every body around is thrown away from it and every ragdoll
-- in it dies, but the caster, thrown about by its own field, lives.
return {
    name = "forceField",
    mana = -40,
    health = 0,
    cast = function(cast)
        local at = cast:strokeStart()
        local centre = cast:inBlock(at)
        if not centre.hit then
            return false
        end
        cast:replayEffect("blast", at)
        cast:playSound("ForceField")
        for _, o in ipairs(cast:objectsNear(at, 300)) do
            if cast:hasBody(o) then
                local direction = -1
                if cast:xOf(o) >= centre.x then
                    direction = 1
                end
                cast:push(o, direction * 1000, 750)
                if cast:isRagdoll(o) and not cast:isActivePlayer(o) then
                    cast:kill(o)
                end
            end
        end
        return true
    end,
}
