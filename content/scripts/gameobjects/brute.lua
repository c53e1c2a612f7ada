-- A hulking brute with a club: it patrols its stretch of ground, turns to face a player
-- who comes near and swings at one in reach. Slow, tough, hits hard; when it dies it drops
-- as a ragdoll. A level block gives it its stretch with brute.patrol.
brute = {}

function brute.make(id)
    local o = Character(id)
    local look = CharacterAnimationComponent(id .. "_renderer")
    look:setMesh("enemy.mesh")
    look:setFaceRightYaw(0)
    o:addGOC(look)
    -- Feet on the object's position, the capsule's centre 115 above them.
    local body = RagdollComponent(id .. "_physics")
    body:setMass(90)
    body:setCapsuleOffset(-115)
    body:lockRotation(true, true, true)
    body:lockPosition(false, false, true)
    o:addGOC(body)
    o:addGOC(FrameUpdateComponent(id .. "_frameListener"))
    o:addGOC(SoundComponent(id .. "_sound"))
    local script = LuaScriptComponent(id .. "_script")
    script:addLuaEventListener("Lumbra::CharacterChangedEvent::DEATH", function(e)
        body:setControlToActors()
    end)
    o:addGOC(script)
    o:setHealth(40)
    o:setLives(1)
    o:setAttackDamage(15)
    o:setManaBonus(25)
    return o
end

-- Walks between leftX and rightX of its block (block-relative), turning toward the player.
function brute.patrol(o, leftX, rightX)
    local ai = DumbAIComponent(o:getID() .. "_ai")
    ai:setSpeedX(70)
    ai:setLeftX(leftX)
    ai:setRightX(rightX)
    ai:setAttackRadius(60)
    o:addGOC(ai)
end
