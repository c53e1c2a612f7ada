/*
 * Runs the entity and level editors from the callbacks their pages send. Each callback enters
 * through handle, which picks a method; file texts come from ContentFiles and go to the view on
 * display as a property followed by a script call. Saving or reloading runs a file again through
 * LuaManager, tries a game object kind on the stage, and then replaces its objects in the loaded
 * blocks. Mouse releases reach pick while a pick mode is on, and end in a file shown in the page.
 * The camera is shared between level and stage, so its level target is remembered and put back
 * later.
 */
#include "ui/EditorPages.h"

#include "base/Config.h"
#include "base/HostSystem.h"
#include "base/Log.h"
#include "core/ComponentFamily.h"
#include "core/GameObject.h"
#include "core/GameObjectCollection.h"
#include "core/LiveObjects.h"
#include "core/NameHelpers.h"
#include "level/LevelContext.h"
#include "level/OgreLevel.h"
#include "level/OgreLevelBlock.h"
#include "presentation/OgreRendererComponent.h"
#include "presentation/ParticleComponent.h"
#include "presentation/SideScrollingCamera.h"
#include "script/IObjectFactoryImp.h"
#include "script/LuaManager.h"
#include "script/ObjectFactory.h"
#include "ui/WebPageUI.h"

#include <OGRE/OgreCamera.h>
#include <OGRE/OgreMovableObject.h>
#include <OGRE/OgreRay.h>
#include <OGRE/OgreRenderWindow.h>
#include <OGRE/OgreSceneManager.h>
#include <OGRE/OgreSceneNode.h>
#include <OGRE/OgreSceneQuery.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace Lumbra {

namespace {

// Every stage object is built under this one name, so the earlier one has to go before the next is
// made.
const char* const EDITOR_OBJECT = "dummyEditor";
// The camera's distance parameter on the stage.
constexpr int STAGE_CAMERA_OFFSET = 70;

std::string setting(const char* key)
{
    Config* config = Config::getSingletonPtr();
    return config ? config->get(key) : std::string();
}

} // namespace

EditorPages::EditorPages(WebPageUI& ui, Ogre::SceneManager* sceneManager,
                         SideScrollingCamera* camera, BulletScene* physicsScene,
                         Ogre::RenderWindow* window)
    : ui(ui), sceneManager(sceneManager), camera(camera), physicsScene(physicsScene),
      window(window), files(ContentFiles::fromConfig())
{}

EditorPages::~EditorPages()
{
    // Both steps reach into the camera or the scene manager, so these must still exist when the
    // editors are destroyed.
    destroyEditorObject();
    if (rayQuery && sceneManager)
        sceneManager->destroyQuery(rayQuery);
}

bool EditorPages::handle(const std::string& name, const Arguments& arguments)
{
    // True means only that the name is known: a callback with too few arguments does nothing and
    // still counts as handled. The two Ask names just run a function in the page; a file is
    // written only when saveEntity or saveLevelBlock arrives with a path and a text.
    if (name == "begin_entityEditor")
        beginEntityEditor();
    else if (name == "begin_levelEditor")
        beginLevelEditor();
    else if (name == "entityEditor_back")
        entityEditorBack();
    else if (name == "loadEntityFromFile")
        loadEntityFromFile(arguments);
    else if (name == "createTemplate")
        createTemplate(arguments);
    else if (name == "loadCurrentLevel")
        loadCurrentLevel();
    else if (name == "loadLevel")
        loadNamed(arguments, "LEVEL_DIRECTORY", "LEVEL_FILEEXTENSION");
    else if (name == "loadLevelBlock")
        loadNamed(arguments, "LEVELBLOCK_DIRECTORY", "LEVELBLOCK_FILEEXTENSION");
    else if (name == "saveEntityAsk")
        ui.runScript(view(), "saveEntity()");
    else if (name == "reloadEntityAsk")
        ui.runScript(view(), "reloadEntity()");
    else if (name == "saveEntity")
        save(arguments, "Level saved.");
    else if (name == "saveLevelBlock")
        save(arguments, "LevelBlock saved.");
    else if (name == "reloadEntity")
        reloadEntity();
    else if (name == "newPick")
        toggleEntityPick();
    else if (name == "pickBlock")
        toggleBlockPick();
    else if (name == "reloadLevel")
        reloadLevel();
    else
        return false;
    return true;
}

std::string EditorPages::view() const
{
    return ui.getCurrentViewName();
}

// The property is set before the function runs, since the function gets no arguments. Putting the
// value into the script instead would let quotes or line breaks in a Lua text break the script or
// run as part of it.
void EditorPages::tell(const std::string& property, const std::string& value, const char* function)
{
    ui.setViewProperty(view(), property, value);
    ui.runScript(view(), std::string(function) + "()");
}

void EditorPages::message(const std::string& text)
{
    tell("message", text, "showMessage");
}

void EditorPages::showFile(const std::string& path)
{
    // Has to start empty, because read sets it only on failure and the test below takes any text
    // in it for one.
    std::string why;
    const std::string text = files.read(path, &why);
    tell("luaText", text, "setLuaText");
    tell("luaFile", path, "setLuaFile");
    // A file not there yet is a new one; a refused path is said so.
    if (!why.empty() && files.refusal(path).empty())
        message("New file: " + path);
    else if (!why.empty())
        message(why);
}

// Without a Config the path is empty, which showFile reports as "no file named".
std::string EditorPages::contentPath(const char* directoryKey, const char* extensionKey,
                                     const std::string& name) const
{
    Config* config = Config::getSingletonPtr();
    return config ? config->contentFile(directoryKey, extensionKey, name) : std::string();
}

void EditorPages::list(const std::string& target, const char* directoryKey,
                       const char* extensionKey, const char* property, const char* function)
{
    // The same property is set anew for each file, so the page's function has to take the name
    // before the next pass overwrites it. The extension is cut by length: "hero.lua" with ".lua"
    // keeps 8 - 4 = 4 characters, "hero". This relies on listDirectory giving only names that end
    // in the extension.
    const std::string extension = setting(extensionKey);
    for (const std::string& file : HostSystem::listDirectory(setting(directoryKey), extension)) {
        ui.setViewProperty(target, property, file.substr(0, file.size() - extension.size()));
        ui.runScript(target, std::string(function) + "()");
    }
}

void EditorPages::beginEntityEditor()
{
    // Kept so that entityEditorBack can return the camera to what it followed before the stage
    // took it.
    if (camera)
        savedCameraTarget = camera->target;
    ui.showView("entityEditor");
    list("entityEditor", "TEMPLATE_DIRECTORY", "TEMPLATE_FILEEXTENSION", "template", "addTemplate");
}

void EditorPages::beginLevelEditor()
{
    ui.showView("levelEditor");
    list("levelEditor", "LEVELBLOCK_DIRECTORY", "LEVELBLOCK_FILEEXTENSION", "levelblock",
         "addLevelBlock");
    list("levelEditor", "LEVEL_DIRECTORY", "LEVEL_FILEEXTENSION", "level", "addLevel");
}

void EditorPages::entityEditorBack()
{
    // Pick mode ends before the view changes, because its scripts go to the view on display; after
    // showView they would run in menuEditor.
    if (entityPick)
        toggleEntityPick();
    if (camera) {
        camera->editorMode = false;
        // The remembered object may have been deleted while the editor was open, so the pointer is
        // used only if LiveObjects still knows it.
        if (ui.isGameStarted() && LiveObjects::contains(savedCameraTarget))
            camera->target = savedCameraTarget;
    }
    ui.showView("menuEditor");
}

void EditorPages::loadEntityFromFile(const Arguments& arguments)
{
    if (arguments.empty())
        return;
    showFile(arguments[0]);
}

void EditorPages::createTemplate(const Arguments& arguments)
{
    if (arguments.empty())
        return;
    // Nothing is created on disk here: a missing file appears as an empty text under its future
    // path, and comes into being when the page saves it.
    showFile(contentPath("TEMPLATE_DIRECTORY", "TEMPLATE_FILEEXTENSION", arguments[0]));
}

void EditorPages::loadCurrentLevel()
{
    Level* level = LevelContext::playedLevel();
    if (!level)
        return;
    const std::string name = namePart(namePrefix(level->getID(), 0));
    showFile(contentPath("LEVEL_DIRECTORY", "LEVEL_FILEEXTENSION", name));
    tell("levelSelection", name, "setLevelSelection");
}

void EditorPages::loadNamed(const Arguments& arguments, const char* directoryKey,
                            const char* extensionKey)
{
    if (arguments.empty())
        return;
    showFile(contentPath(directoryKey, extensionKey, arguments[0]));
}

void EditorPages::save(const Arguments& arguments, const char* savedLine)
{
    if (arguments.size() < 2)
        return;
    // Both save callbacks end here and differ only in the log line; what is run again afterwards
    // depends on the path, not on the callback.
    const std::string& path = arguments[0];
    std::string why;
    if (files.save(path, arguments[1], why)) {
        Log::info() << savedLine << std::endl;
        // A kind or a block that the running game uses is built again at once.
        const std::string name = fs::path(path).stem().string();
        // Tells which folder the file belongs to by building the path its bare name would have
        // there and comparing. If the key gives "objects/hero.lua", then "./objects//hero.lua"
        // matches too, since both are normalized first. A file of the same name in another folder
        // does not match.
        const auto names = [&](const char* directoryKey, const char* extensionKey) {
            return fs::path(path).lexically_normal() ==
                fs::path(contentPath(directoryKey, extensionKey, name)).lexically_normal();
        };
        if (names("GAMEOBJECT_DIRECTORY", "GAMEOBJECT_FILEEXTENSION"))
            reloadKind(name, "Saved " + path);
        else if (names("LEVELBLOCK_DIRECTORY", "LEVELBLOCK_FILEEXTENSION"))
            reloadBlocks(name, "Saved " + path);
        else
            message("Saved " + path);
    } else {
        Log::info() << "error occured while saving entity in " << path << ": " << why << std::endl;
        message("Not saved: " + why);
    }
}

void EditorPages::reloadEntity()
{
    // The name is set only when showOnStage succeeds, so this reloads the last kind that reached
    // the stage. The kind's file is run, not the text in the page, so unsaved changes have no
    // effect.
    if (entityFileName.empty()) {
        message("Pick an object or open a kind's file first");
        return;
    }
    reloadKind(entityFileName, "Reloaded");
}

void EditorPages::reloadKind(const std::string& kind, const std::string& done)
{
    // Goes from the least harmful step to the most: run the file, build one object on the stage,
    // and only then touch the level. Each failure ends the method before the next step, with a
    // message that starts with the caller's text in done.
    LuaManager* lua = LuaManager::getSingletonPtr();
    if (!lua)
        return;
    const std::string path = contentPath("GAMEOBJECT_DIRECTORY", "GAMEOBJECT_FILEEXTENSION", kind);
    std::string error;
    if (!lua->rerunFile(path, kind, error)) {
        message(done + "; the kind is kept as it was: " + error);
        return;
    }
    // The stage tries the kind first: one that builds nothing now leaves the level alone.
    if (!showOnStage(kind)) {
        // The failed try may already have removed the earlier stage object, so the kept kind is
        // restored first and then shown again.
        lua->restoreKept(kind);
        showOnStage(kind);
        message(done + "; the kind is kept as it was: " + path +
                " built no object (see the console)");
        return;
    }
    // Zero is no failure: the kind may simply have no objects in the loaded blocks, and the
    // message then holds only the caller's text.
    const int rebuilt = rebuildInLevel(kind);
    message(done + (rebuilt > 0 ? "; rebuilt in the level: " + std::to_string(rebuilt) : ""));
}

void EditorPages::reloadBlocks(const std::string& file, const std::string& done)
{
    auto* level = dynamic_cast<OgreLevel*>(LevelContext::playedLevel());
    LuaManager* lua = LuaManager::getSingletonPtr();
    // IDs are collected rather than block pointers, so the list does not depend on block objects
    // that rebuildBlock replaces.
    const std::vector<std::string> ids =
        level ? level->getLoadedBlocksOf(file) : std::vector<std::string>();
    // With no loaded block from this file there is nothing to rebuild, and the file is not run
    // here.
    if (!lua || ids.empty()) {
        message(done);
        return;
    }
    const std::string path = contentPath("LEVELBLOCK_DIRECTORY", "LEVELBLOCK_FILEEXTENSION", file);
    std::string error;
    if (!lua->rerunFile(path, file, error)) {
        message(done + "; the block is kept as it was: " + error);
        return;
    }
    int rebuilt = 0;
    for (const std::string& id : ids)
        if (level->rebuildBlock(id))
            ++rebuilt;
    if (rebuilt < static_cast<int>(ids.size())) {
        // The rest stand as they were, and so does their kind for the blocks still to come.
        lua->restoreKept(file);
        message(done + "; the block is kept as it was: " + path +
                " built no block (see the console)");
        return;
    }
    message(done + "; rebuilt in the level: " + std::to_string(rebuilt));
}

int EditorPages::rebuildInLevel(const std::string& kind)
{
    auto* level = dynamic_cast<OgreLevel*>(LevelContext::playedLevel());
    ObjectFactory* factory = ObjectFactory::getSingletonPtr();
    if (!level || !factory || !factory->imp)
        return 0;
    int rebuilt = 0;
    for (LevelBlock* block : level->getLoadedBlocks()) {
        auto* placed = dynamic_cast<OgreLevelBlock*>(block);
        if (!placed)
            continue;
        // Collected first, because the loop below takes objects out of the same block and puts new
        // ones in. LiveObjects is asked before anything else, so that getID is not called on a
        // deleted object. The two player objects are left out and keep their old build.
        std::vector<GameObject*> ofKind;
        for (GameObject* object : block->getObjects())
            if (LiveObjects::contains(object) && object != level->getPlayerObject1() &&
                object != level->getPlayerObject2() &&
                namePart(namePrefix(object->getID(), 2)) == kind)
                ofKind.push_back(object);
        for (GameObject* old : ofKind) {
            // Same name, same place in its block: the old one goes first, since its name and
            // its scene parts would clash with the new one's.
            const std::string id = old->getID();
            // Name and position are copied while the old object still exists; both are needed
            // after the delete.
            const DVector3 at = old->getPosition();
            block->removeObject(id);
            // The camera would otherwise keep a pointer to a deleted object. savedCameraTarget may
            // still hold one, which is why it is checked with LiveObjects before it is put back.
            if (camera && camera->target == old)
                camera->target = nullptr;
            delete old;
            // From here the old object is gone. If nothing is built the place stays empty, the ID
            // is logged, and the returned count leaves it out.
            GameObject* fresh = factory->imp->getGameObject(kind, ownerOf(id, kind));
            if (!fresh) {
                Log::info() << "Not rebuilt: " << id << std::endl;
                continue;
            }
            OgreLevelBlock::attachObject(placed, fresh);
            fresh->changePosition(at.x, at.y, at.z);
            ++rebuilt;
        }
    }
    Log::info() << "Rebuilt " << rebuilt << " object(s) of the kind " << kind << std::endl;
    return rebuilt;
}

bool EditorPages::showOnStage(const std::string& kind)
{
    ObjectFactory* factory = ObjectFactory::getSingletonPtr();
    if (!factory || !factory->imp || !sceneManager)
        return false;
    if (camera) {
        camera->editorMode = true;
        camera->editorOffsetX = STAGE_CAMERA_OFFSET;
        // The controller moves the camera's node from here on, frame by frame.
        if (camera->ogreCamera && camera->ogreCamera->getParentSceneNode())
            camera->ogreCamera->getParentSceneNode()->setPosition(0, 100, 700);
    }
    // Only the first call takes over the camera's target, as it then still belongs to the level.
    // On later calls the camera may follow the stage object, and saving that would lose the way
    // back.
    if (firstEditorObject) {
        if (camera)
            savedCameraTarget = camera->target;
    } else {
        destroyEditorObject();
    }
    firstEditorObject = false;
    GameObject* object = factory->imp->getGameObject(kind, EDITOR_OBJECT);
    if (!object)
        return false;
    editorObject = object;
    // On the stage it is only looked at: no keys, no mind, and no body, which would fall from
    // the stage (the placeholder terrain stands beside it, not under it).
    object->removeComponent(ComponentFamily::KEYBOARD_CONTROLLER);
    object->removeComponent(ComponentFamily::AI);
    object->removeComponent(ComponentFamily::PHYSICS);
    if (auto* renderer =
            dynamic_cast<OgreRendererComponent*>(object->getComponent(ComponentFamily::RENDERER))) {
        // The renderer goes into the scene first, because the particles are hung on its scene
        // node.
        renderer->attachToScene(sceneManager);
        if (auto* particles =
                dynamic_cast<ParticleComponent*>(object->getComponent(ComponentFamily::PARTICLE)))
            particles->attachToNode(renderer->getSceneNode());
    }
    object->changePosition(STAGE_X, STAGE_Y, STAGE_Z);
    if (camera)
        camera->target = object;
    // Set only after a successful build, so a kind that failed does not become the one
    // reloadEntity works on.
    entityFileName = kind;
    Log::info() << "Editor stage shows " << kind << std::endl;
    return true;
}

void EditorPages::destroyEditorObject()
{
    if (!editorObject)
        return;
    // The camera lets go first. The object is deleted only if LiveObjects still lists it, as it
    // may have been deleted elsewhere, and the pointer is cleared in both cases so that a second
    // call does nothing.
    if (camera && camera->target == editorObject)
        camera->target = nullptr;
    if (LiveObjects::contains(editorObject))
        delete editorObject;
    editorObject = nullptr;
}

void EditorPages::forgetLevel()
{
    // Has an effect only once the level's objects are deleted: called earlier, the target would
    // still be found and kept.
    if (!LiveObjects::contains(savedCameraTarget))
        savedCameraTarget = nullptr;
}

void EditorPages::toggleEntityPick()
{
    // Turning the mode on hands the camera back to the level, so that there is something to pick
    // from. Turning it off changes only the page and the flag; the camera stays where it is.
    if (!entityPick) {
        if (camera) {
            if (LiveObjects::contains(savedCameraTarget))
                camera->target = savedCameraTarget;
            camera->editorMode = false;
        }
        ui.runScript(view(), "disableButtons()");
        ui.runScript(view(), "newPick()");
        entityPick = true;
    } else {
        ui.runScript(view(), "enableButtons()");
        ui.runScript(view(), "endNewPick()");
        entityPick = false;
    }
}

void EditorPages::toggleBlockPick()
{
    // Stays on from pick to pick until toggled again. If both modes are on, pick follows this one.
    blockPick = !blockPick;
}

bool EditorPages::mouseReleased(int x, int y)
{
    if (!entityPick && !blockPick)
        return false;
    // A release at an edge of the window is no pick.
    if (x == 0 || y == 0)
        return false;
    // The release counts as taken even when the ray hits nothing.
    pick(x, y);
    return true;
}

void EditorPages::pick(int x, int y)
{
    if (!sceneManager || !camera || !camera->ogreCamera || !window)
        return;
    // Made at the first pick and used again for later ones; the destructor gives it back to the
    // scene manager.
    if (!rayQuery)
        rayQuery = sceneManager->createRayQuery(Ogre::Ray());
    // The camera wants positions from 0 to 1: x = 400 in a window 800 wide gives 0.5. Without the
    // conversion to Real the integer division would give 0.
    const Ogre::Ray ray =
        camera->ogreCamera->getCameraToViewportRay(Ogre::Real(x) / Ogre::Real(window->getWidth()),
                                                   Ogre::Real(y) / Ogre::Real(window->getHeight()));
    rayQuery->setRay(ray);
    rayQuery->setQueryMask(0xFFFFFFFF);
    // The loop below relies on this order: the first fitting entry is the nearest.
    rayQuery->setSortByDistance(true);
    Ogre::RaySceneQueryResult& results = rayQuery->execute();
    auto* level = dynamic_cast<OgreLevel*>(LevelContext::playedLevel());
    // Level geometry and objects carry the name of their loaded block in front.
    const auto inLoadedBlock = [&](const std::string& name) {
        const std::string block = namePrefix(name, 1);
        if (level)
            for (LevelBlock* b : level->getLoadedBlocks())
                if (b->getID() == block)
                    return true;
        return false;
    };
    // Holds the nearest hit on a loaded block; in entity mode it counts only if no object is
    // found.
    std::string nearest;
    GameObject* found = nullptr;
    GameObjectCollection* collection = GameObjectCollection::getSingletonPtr();
    for (const Ogre::RaySceneQueryResultEntry& entry : results) {
        if (!entry.movable)
            continue;
        const std::string name = entry.movable->getName();
        Log::info() << "Picking object:" << name << std::endl;
        GameObject* object = collection ? collection->get(name) : nullptr;
        // The editors' own stage and the placeholder terrain far beside it are no level content
        // (the query hits boxes, and the placeholder's box is huge).
        if (object && (object == editorObject || object->getID() == PLACEHOLDER_TERRAIN))
            continue;
        if (blockPick) {
            if (inLoadedBlock(name)) {
                nearest = name;
                break;
            }
            continue;
        }
        // An object wins over block geometry in front of it. With a block part at distance 10 and
        // an object at 25, nearest takes the part, the loop goes on, and the object is picked.
        if (object) {
            found = object;
            break;
        }
        if (nearest.empty() && inLoadedBlock(name))
            nearest = name;
    }
    // A miss leaves the pick mode on, so the next click can try again.
    if (!found && nearest.empty())
        return;
    const std::string picked = found ? found->getID() : nearest;
    if (blockPick) {
        const std::string block = namePart(namePrefix(picked, 1));
        showFile(contentPath("LEVELBLOCK_DIRECTORY", "LEVELBLOCK_FILEEXTENSION", block));
        return;
    }
    // The name is split as in rebuildInLevel, so a picked object's kind is the one whose objects a
    // reload replaces.
    const std::string kind = namePart(namePrefix(picked, 2));
    const std::string path = found
        ? contentPath("GAMEOBJECT_DIRECTORY", "GAMEOBJECT_FILEEXTENSION", kind)
        : contentPath("LEVELBLOCKTERRAIN_DIRECTORY", "LEVELBLOCKTERRAIN_FILEEXTENSION", kind);
    showFile(path);
    tell("entityType", kind, "setEntityType");
    tell("entityID", picked, "setEntityID");
    // Only a real object goes on the stage; for block geometry the terrain file is shown and the
    // stage stays as it was.
    if (found)
        showOnStage(kind);
    // Block mode has returned above, so entity mode is on here and the toggle ends it.
    toggleEntityPick();
}

void EditorPages::reloadLevel()
{
    if (!LevelContext::playedLevel())
        return;
    ui.unloadLevel();
    // The target belonged to the level just unloaded.
    savedCameraTarget = nullptr;
    message("The level was unloaded: start it from the menu to load it again");
}

} // namespace Lumbra
