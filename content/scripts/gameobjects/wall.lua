-- The stone wall the level raises at a block's edge: it waits 900 below the ground and
-- its "Rise" animation lifts it into place. Only the look: the wall that stops players
-- is a separate physical body.
wall = {}

function wall.make(id)
    local o = GameObject(id)
    local look = CharacterAnimationComponent(id .. "_renderer")
    look:setMesh("wall.mesh")
    look:defineAnimationState("RISE", "Rise")
    o:addGOC(look)
    -- The animation advances with the frames this component raises.
    o:addGOC(FrameUpdateComponent(id .. "_frameListener"))
    return o
end
