-- A box that drops where the stroke ended; the characters around feel it when it hits them.
return {
    name = "block",
    mana = -15,
    health = 0,
    cast = function(cast)
        local at = cast:strokeEnd()
        local box = cast:makeInBlockUnder("solidBoxPop", "box", at, 25, 60)
        if not box then
            return false
        end
        local inBlock = cast:inBlock(at)
        cast:say("gedropt met blockcoordinaten: (" .. inBlock.x .. ", " .. inBlock.y .. ")")
        cast:pop(box)
        for _, o in ipairs(cast:objectsNear(at, 500)) do
            if cast:isCharacter(o) then
                cast:watchTouches(o, box)
            end
        end
        return true
    end,
}
