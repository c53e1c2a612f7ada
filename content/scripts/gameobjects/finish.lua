-- The finish gate: a stone arch with a chequered banner, standing on its origin with its
-- pillars 170 either side, just behind the walking lane. No body: nothing to bump into.
finish = {}

function finish.make(id)
    local o = GameObject(id)
    local look = RendererComponent(id .. "_renderer")
    look:setMesh("finish.mesh")
    o:addGOC(look)
    return o
end
