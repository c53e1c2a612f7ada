-- A floating stone platform that rises and sinks between two heights: a lift up to what
-- lies out of a jump's reach. A level block sets its travel with lift.travel.
lift = {}

function lift.make(id)
    local o = GameObject(id)
    local look = RendererComponent(id .. "_renderer")
    look:setMesh("platform.mesh")
    o:addGOC(look)
    -- Held in place by its locks: only the lift's own motion moves it.
    local body = PhysicsComponent(id .. "_physics")
    body:lockPosition(true, true, true)
    body:lockRotation(true, true, true)
    o:addGOC(body)
    o:addGOC(FrameUpdateComponent(id .. "_frameListener"))
    return o
end

-- Moves between bottomY and topY (block-relative) at speed units a second.
function lift.travel(o, bottomY, topY, speed)
    local ai = AreaAIComponent(o:getID() .. "_ai")
    ai:setSpeedY(speed)
    ai:setBottomY(bottomY)
    ai:setTopY(topY)
    o:addGOC(ai)
end
