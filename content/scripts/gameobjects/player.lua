-- The player: a mage whose body stays upright and in the play plane, and falls as a
-- ragdoll when the last life is lost.
player = {}

function player.make(id)
    local o = Character(id)
    local look = CharacterAnimationComponent(id .. "_renderer")
    look:setMesh("player.mesh")
    look:setFaceRightYaw(0)
    o:addGOC(look)
    -- A capsule carries the mage while alive (feet on the object's position, its centre 115
    -- above them); at death the body drops as a ragdoll.
    local body = RagdollComponent(id .. "_physics")
    body:setMass(80)
    body:setCapsuleOffset(-115)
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
    local script = LuaScriptComponent(id .. "_script")
    script:addLuaEventListener("Lumbra::CharacterChangedEvent::DEATH", function(e)
        body:setControlToActors()
    end)
    o:addGOC(script)
    o:setHealth(100)
    o:setMana(100)
    -- Half full at the start: crystals on the way fill it, spells spend it.
    o:changeMana(-50)
    o:setLives(3)
    o:setAttackDamage(10)
    return o
end
