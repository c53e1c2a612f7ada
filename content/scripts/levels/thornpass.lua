-- Thorn pass: a short meadow whose lane holds three cursed hearts. Jumping them reaches
-- the finish; running into all three loses the game.
thornpass = {}

-- Left to right; neighbouring grounds differ by at most 100 so every step can be climbed.
local blocks = {
    "meadowstart",
    "thornmeadow",
    "meadowplain",
}

function thornpass.make(id)
    local l = RenderableLevel(id)
    -- Owners are numbered, so a block file used twice still gets its own identifier.
    for i, block in ipairs(blocks) do
        l:addBlock(block, "LV_b" .. i .. "_")
    end
    -- Both players are made; a single-player game drops the second.
    local factory = getObjectFactory()
    local p1 = factory:getGameObject("player", "LV_players_p1_")
    if p1 then
        l:setPlayerObject1(p1)
    else
        print(id .. ": no game object \"player\" for player 1")
    end
    local p2 = factory:getGameObject("player", "LV_players_p2_")
    if p2 then
        l:setPlayerObject2(p2)
    else
        print(id .. ": no game object \"player\" for player 2")
    end
    return l
end
