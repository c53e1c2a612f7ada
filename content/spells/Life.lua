-- An extra life for the caster.
return {
    name = "Life",
    mana = -60,
    health = 0,
    cast = function(cast)
        local player = cast:player()
        player:setLives(player:getLives() + 1)
        cast:playSound("Spell")
        return true
    end,
}
