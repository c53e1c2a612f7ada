-- Throws the first ragdoll found near where the stroke began to the left; it dies of it.
-- Nothing near, nothing cast.
return {
    name = "theForceLeft",
    mana = -10,
    health = 0,
    cast = function(cast)
        local at = cast:strokeStart()
        for _, o in ipairs(cast:objectsNear(at, 200)) do
            if not cast:isActivePlayer(o) and cast:isRagdoll(o) then
                cast:playSound("Force")
                cast:push(o, -1000, 750)
                cast:kill(o)
                return true
            end
        end
        return false
    end,
}
