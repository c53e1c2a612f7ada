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
    c:define("SOUND_DIRECTORY", "sounds/")
    c:define("SOUND_FILEEXTENSION", ".wav")
    c:define("AWESOMIUM_DIRECTORY", "html/")
    return 0
end
