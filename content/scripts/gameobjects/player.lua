-- The player: a mage with a dynamic body that stays upright and in the play plane.
player = {}

function player.make(id)
    local o = Character(id)
    local look = CharacterAnimationComponent(id .. "_renderer")
    look:setMesh("player.mesh")
    look:setFaceRightYaw(0)
    o:addGOC(look)
    local body = PhysicsComponent(id .. "_physics")
    body:setMass(80)
    body:lockRotation(true, true, true)
    body:lockPosition(false, false, true)
    o:addGOC(body)
    o:addGOC(FrameUpdateComponent(id .. "_frameListener"))
    -- Jumps, swings, steps, hurts, pickups: the sounds of what happens to it.
    o:addGOC(SoundComponent(id .. "_sound"))
    -- Arrives in a swirl of light (again after each lost life); a new life glows gold.
    local fx = ParticleComponent(id .. "_particles")
    fx:addType("spawn", "Tarvok/Spawn", 0, 0, 0, true, -1)
    fx:addType("newLife", "Tarvok/NewLife", 0, 0, 0, false, -1)
    o:addGOC(fx)
    -- A and D walk, Space jumps (once per jump: no jumping again in mid-air), Enter attacks.
    local controls = FreeMoveComponent(id .. "_controller")
    controls:setSpeedX(200)
    controls:setMaxNumberOfJumps(1)
    o:addGOC(controls)
    o:setHealth(100)
    o:setMana(100)
    -- Half full at the start: crystals on the way fill it, spells spend it.
    o:changeMana(-50)
    o:setLives(3)
    o:setAttackDamage(10)
    return o
end
