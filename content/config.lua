-- Where the game finds its content, relative to the folder it runs in.
-- Directories end with "/"; extensions are four characters, dot included.
config = {}

function config.make()
    local c = getConfig()
    c:define("GAMEOBJECT_DIRECTORY", "scripts/gameobjects/")
    c:define("GAMEOBJECT_FILEEXTENSION", ".lua")
    c:define("LEVEL_DIRECTORY", "scripts/levels/")
    c:define("LEVEL_FILEEXTENSION", ".lua")
    c:define("LEVELBLOCK_DIRECTORY", "scripts/levelblocks/")
    c:define("LEVELBLOCK_FILEEXTENSION", ".lua")
    c:define("LEVELBLOCKTERRAIN_DIRECTORY", "scripts/terrains/")
    c:define("LEVELBLOCKTERRAIN_FILEEXTENSION", ".lua")
    c:define("TEMPLATE_DIRECTORY", "scripts/templates/")
    c:define("TEMPLATE_FILEEXTENSION", ".lua")
    c:define("GESTURE_DIRECTORY", "gestures/")
    c:define("GESTURE_FILEEXTENSION", ".xml")
    -- One Lua file per spell: its name (the gesture's), its costs and what it does.
    c:define("SPELL_DIRECTORY", "spells/")
    c:define("SPELL_FILEEXTENSION", ".lua")
    -- How drawn strokes are recognized: "TAVEL" (the sequence of stroke directions),
    -- "PROCRUSTES" (the nearest shape at its best turn) or "ONE_DOLLAR".
    c:define("GESTURE_ALGORITHM", "TAVEL")
    -- A drawn stroke whose best match scores below this casts nothing; 0 casts whatever matches
    -- best. TAVEL scores 0 to 100: 78 rejects nine scribbles in ten and no true spell.
    -- PROCRUSTES scores -1 to 1, ONE_DOLLAR 0 to 1 (bench_gestures measures a value for each).
    c:define("GESTURE_MINIMUM_SCORE", "0")
    c:define("SOUND_DIRECTORY", "sounds/")
    c:define("SOUND_FILEEXTENSION", ".wav")
    c:define("AWESOMIUM_DIRECTORY", "html/")
    -- A search for hosts pings the local network's broadcast address; a network of several
    -- segments may name another here:
    -- c:define("NETWORK_BROADCAST_ADDRESS", "192.168.1.255")
    return 0
end
