-- A small, quick scout of the brutes' kind: it runs up and down its stretch without
-- minding the player, and a single hit fells it. A level block gives it its stretch with
-- scout.patrol.
scout = {}

function scout.make(id)
    local o = Character(id)
    local look = CharacterAnimationComponent(id .. "_renderer")
    look:setMesh("enemy.mesh")
    look:setFaceRightYaw(0)
    look:setScale(0.75, 0.75, 0.75)
    o:addGOC(look)
    local body = RagdollComponent(id .. "_physics")
    body:setMass(40)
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
    o:setHealth(10)
    o:setLives(1)
    o:setAttackDamage(5)
    o:setManaBonus(10)
    return o
end

function scout.patrol(o, leftX, rightX)
    local ai = DumbAIComponent(o:getID() .. "_ai")
    ai:setSpeedX(180)
    ai:setLeftX(leftX)
    ai:setRightX(rightX)
    ai:setFollowPlayer(false)
    o:addGOC(ai)
end
