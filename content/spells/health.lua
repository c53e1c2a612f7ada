-- Heals the caster: the health it gives is its cost's gain, charged once the spell took effect.
return {
    name = "health",
    mana = -30,
    health = 25,
    cast = function(cast)
        cast:playSound("Spell")
        return true
    end,
}
