-- A stone platform a little right of and above where the stroke began.
return {
    name = "platform",
    mana = -20,
    health = 0,
    cast = function(cast)
        if not cast:makeInBlockUnder("platform", "platform", cast:strokeStart(), 110, -30) then
            return false
        end
        cast:playSound("CreatePlatform")
        return true
    end,
}
