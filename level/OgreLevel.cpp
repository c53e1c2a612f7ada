/*
 * Plays a level inside an Ogre scene and a physics scene: it builds blocks, lays them side by
 * side, closes and deletes those left behind, and notices when the player wins. setUpScene must
 * run before the first block is loaded, since it supplies both scenes and the starting edge for
 * placement. A block goes from loadNextBlock into loadedBlocks, from there through
 * closeTrailingBlock into closedBlocks, and is deleted at the following close. The load mode
 * mirrors all of this: which edge grows, which spawn point counts and which side gets a wall.
 */
#include "level/OgreLevel.h"

#include "base/Config.h"
#include "base/Log.h"
#include "core/ComponentFamily.h"
#include "core/GameObject.h"
#include "core/LevelEvent.h"
#include "core/LiveObjects.h"
#include "core/PositionChangedEvent.h"
#include "level/LevelObjectFactory.h"
#include "level/OgreLevelBlock.h"
#include "level/OgreLevelBlockTerrain.h"
#include "physics/PhysicsComponent.h"
#include "physics/RagdollComponent.h"
#include "presentation/OgreRendererComponent.h"
#include "presentation/ParticleComponent.h"
#include "script/ObjectFactory.h"
#include "world/Terrain.h"

#include <OGRE/OgreSceneManager.h>
#include <OGRE/OgreSceneNode.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace Lumbra {

namespace {

LevelObjectFactory* factory()
{
    return LevelObjectFactory::current();
}

// Where a content name's file lives, for lines that send the author to it.
std::string contentFile(const char* directoryKey, const char* extensionKey, const std::string& name)
{
    Config* config = Config::getSingletonPtr();
    if (!config)
        return name;
    return config->contentFile(directoryKey, extensionKey, name);
}

DVector3 plus(const DVector3& a, const DVector3& b)
{
    return DVector3(a.x + b.x, a.y + b.y, a.z + b.z);
}

} // namespace

OgreLevel::OgreLevel(std::string id) : Level(std::move(id)) {}

OgreLevel::~OgreLevel()
{
    // The listener has to go while the player still exists; the base destructor deletes the
    // players only after this one has finished. The blocks are released here as well, because the
    // base class knows nothing of their scene nodes.
    stopWatchingPlayer();
    destroyBlocks();
}

// Returns a level that the caller owns, or null. A level that was built but cannot be played is
// deleted here after the reason is logged.
OgreLevel* OgreLevel::build(const std::string& name, const std::string& levelID)
{
    const std::string file = contentFile("LEVEL_DIRECTORY", "LEVEL_FILEEXTENSION", name);
    LevelObjectFactory* imp = factory();
    Level* level = imp ? imp->getLevel(name, levelID) : nullptr;
    if (!level) {
        Log::warning() << "OgreLevel::build : " << file << ": no level was built from \"" << name
                       << "\" (the file is missing or broken)" << std::endl;
        return nullptr;
    }
    auto* renderable = dynamic_cast<OgreLevel*>(level);
    if (!renderable) {
        Log::info() << "OgreLevel::build : " << file << ": " << name
                    << ".make returns a Level, but only a RenderableLevel can be played"
                    << std::endl;
        delete level;
        return nullptr;
    }
    const auto blocks = renderable->getBlockIDs().size();
    if (blocks < MINIMUM_BLOCKS) {
        Log::warning() << "OgreLevel::build : " << file << ": the level " << renderable->getID()
                       << " has " << blocks << " block(s); a level needs at least "
                       << MINIMUM_BLOCKS << std::endl;
        delete renderable;
        return nullptr;
    }
    return renderable;
}

// Null passes through silently; only a block of the wrong kind is logged. Callers need just the
// one null check for both cases.
OgreLevelBlock* OgreLevel::renderable(LevelBlock* block, const char* operation) const
{
    auto* result = dynamic_cast<OgreLevelBlock*>(block);
    if (block && !result)
        Log::warning() << "OgreLevel::" << operation << " : " << block->getID()
                       << " is not a RenderableLevelBlock" << std::endl;
    return result;
}

void OgreLevel::releaseBlock(LevelBlock* block)
{
    if (!block)
        return;
    if (block == finishBlock)
        finishBlock = nullptr;
    // The name is taken before the delete because it comes from the block. It must match the name
    // that placeBlock and rebuildBlock give the node, or the node would stay in the scene and its
    // name would remain taken.
    const std::string nodeName = block->getID() + "Node";
    delete block;
    if (sceneManager && sceneManager->hasSceneNode(nodeName))
        sceneManager->getRootSceneNode()->removeAndDestroyChild(nodeName);
}

void OgreLevel::destroyBlocks()
{
    // Closed blocks too: they are still in the scene, behind their wall.
    for (auto* list : {&loadedBlocks, &closedBlocks}) {
        // Swapping the list out first leaves the member empty, so nothing that runs while the
        // blocks are being deleted can find a half-deleted one in it.
        std::vector<LevelBlock*> blocks;
        blocks.swap(*list);
        for (LevelBlock* block : blocks)
            releaseBlock(block);
    }
    // Cleared last, since releaseBlock needs it to remove the nodes. Without it, placeBlock and
    // rebuildBlock do nothing until setUpScene is called again.
    sceneManager = nullptr;
}

// Going left to right with three blocks, an index of -1 gives blocks 0, 1 and 2 and then null.
// Backwards, the index has to start at 3 to give 2, 1 and 0. The index moves before the block is
// built, so a block that fails is passed over by the next call and not tried again.
LevelBlock* OgreLevel::loadNextBlock()
{
    if (loadMode == LEFT_TO_RIGHT) {
        if (blockIndex >= static_cast<int>(blockIDs.size()) - 1)
            return nullptr;
        ++blockIndex;
    } else {
        if (blockIndex <= 0)
            return nullptr;
        --blockIndex;
    }
    Log::info() << "OgreLevel::loadNextBlock : loading block nr " << blockIndex << std::endl;
    return loadBlock(blockIDs[static_cast<std::size_t>(blockIndex)]);
}

// Starting with A, B and C loaded, the first call closes A and walls off B; the second deletes A,
// closes B and walls off C. A closed block thus stays in the scene for one more round.
void OgreLevel::closeTrailingBlock()
{
    unloadOldestClosedBlock();
    if (loadedBlocks.empty())
        return;
    LevelBlock* first = loadedBlocks.front();
    loadedBlocks.erase(loadedBlocks.begin());
    closeBlock(first);
    closedBlocks.push_back(first);
    if (loadedBlocks.empty())
        return;
    // The wall goes on the side facing the block just closed, which is the left when loading left
    // to right.
    if (OgreLevelBlock* next = renderable(loadedBlocks.front(), "closeTrailingBlock")) {
        if (loadMode == LEFT_TO_RIGHT)
            next->createLeftWall();
        else
            next->createRightWall();
    }
}

void OgreLevel::unloadOldestClosedBlock()
{
    if (closedBlocks.empty())
        return;
    LevelBlock* oldest = closedBlocks.front();
    // The event comes first, while the block is still whole and still in the list, so listeners
    // can look at it before it is deleted.
    unloadBlock(oldest);
    closedBlocks.erase(closedBlocks.begin());
    releaseBlock(oldest);
}

void OgreLevel::setUpScene(Ogre::SceneManager* manager, BulletScene* scene)
{
    sceneManager = manager;
    physicsScene = scene;
    // The cursor is the edge where the next block begins: it grows from 0 or shrinks from 400000.
    // The scenes and the cursor are set before the players are attached, because
    // attachPlayerObject reads both scenes.
    placementCursor = getLoadMode() == LEFT_TO_RIGHT ? 0.0 : 400000.0;
    attachPlayerObject(playerObject1);
    attachPlayerObject(playerObject2);
}

namespace {
// The lowest x of a block's span, by the integer rule the lookups use.
int spanStart(const OgreLevelBlock* b)
{
    // With a position of 50 and a width of 101 the span starts at 50 - 50 = 0. The halving must
    // round the same way as in placeBlock, or the spans would no longer line up with the placed
    // blocks.
    return static_cast<int>(b->getPosition().x) - b->getWidth() / 2;
}
} // namespace

LevelBlock* OgreLevel::getBlockAt(int x)
{
    for (LevelBlock* block : loadedBlocks) {
        // The unchecked cast relies on loadBlock and rebuildBlock putting nothing but an
        // OgreLevelBlock into the list.
        auto* b = static_cast<OgreLevelBlock*>(block);
        const int lo = spanStart(b);
        // Both ends are exclusive: a block from 0 to 101 holds 1 to 100. An x on the edge itself
        // belongs to no block, so callers have to be ready for null.
        if (lo < x && x < lo + b->getWidth()) {
            missReported = false;
            return block;
        }
    }
    // Only the first miss is logged; the flag is reset by the next hit. Lookups follow the
    // player's movement and would otherwise fill the log.
    if (!missReported) {
        missReported = true;
        Log::info() << "No current block found for " << x << " in : " << std::endl;
        for (LevelBlock* block : loadedBlocks) {
            auto* b = static_cast<OgreLevelBlock*>(block);
            const int lo = spanStart(b);
            Log::info() << b->getID() << " " << lo << " <-> " << lo + b->getWidth() << std::endl;
        }
    }
    return nullptr;
}

int OgreLevel::depthInto(const LevelBlock* block, int x) const
{
    const auto* b = static_cast<const OgreLevelBlock*>(block);
    const int lo = spanStart(b);
    // Measured from the edge the player enters by. In a block from 0 to 100, an x of 30 is 30 deep
    // going left to right and 70 deep going right to left.
    return loadMode == RIGHT_TO_LEFT ? lo + b->getWidth() - x : x - lo;
}

void OgreLevel::respawnPlayer()
{
    GameObject* player = getActivePlayer();
    if (!player)
        return;
    auto* b = static_cast<OgreLevelBlock*>(getBlockAt(static_cast<int>(player->getPosition().x)));
    if (!b || !player->getComponent(ComponentFamily::PHYSICS))
        return;
    const DVector3 spawn =
        loadMode == LEFT_TO_RIGHT ? b->getSpawnPointLeft() : b->getSpawnPointRight();
    // Spawn points are relative to the block, so its position is added. The one used is on the
    // side the player enters by.
    teleport(player, plus(b->getPosition(), spawn));
}

void OgreLevel::teleport(GameObject* player, const DVector3& p)
{
    // A ragdoll's capsule keeps its height when the object moves, unless held: a
    // teleport must take it along in y too.
    auto* ragdoll = dynamic_cast<RagdollComponent*>(player->getComponent(ComponentFamily::PHYSICS));
    if (ragdoll)
        ragdoll->setHoldPosition(true);
    player->changePosition(p.x, p.y, p.z);
    if (ragdoll)
        ragdoll->setHoldPosition(false);
}

void OgreLevel::spawnPlayerOnBlock(LevelBlock* block)
{
    OgreLevelBlock* b = renderable(block, "spawnPlayerOnBlock");
    if (!b) {
        Log::warning() << "OgreLevel::spawnPlayerOnBlock : no block to spawn on" << std::endl;
        return;
    }
    const DVector3 spawn =
        loadMode == LEFT_TO_RIGHT ? b->getSpawnPointLeft() : b->getSpawnPointRight();
    const DVector3 p = plus(b->getPosition(), spawn);
    Log::info() << "OgreLevel::spawnPlayerOnBlock : " << p << std::endl;
    if (GameObject* player = getActivePlayer())
        teleport(player, p);
}

DVector3 OgreLevel::toBlockCoordinates(const DVector3& world)
{
    auto* b = static_cast<OgreLevelBlock*>(getBlockAt(static_cast<int>(world.x)));
    if (!b) {
        Log::warning() << "OgreLevel::toBlockCoordinates : no loaded block holds " << world
                       << "; using 0,0,0" << std::endl;
        // The origin is also a valid result, so a caller cannot tell this fallback from a real
        // position by the value alone.
        return DVector3(0.0, 0.0, 0.0);
    }
    // Only x is shifted: with the block at 1500, a world x of 1600 becomes 100. toWorldCoordinates
    // is the inverse when given the same block.
    return DVector3(world.x - b->getPosition().x, world.y, world.z);
}

DVector3 OgreLevel::toWorldCoordinates(const DVector3& local, LevelBlock* block)
{
    OgreLevelBlock* b = renderable(block, "toWorldCoordinates");
    const double x = b ? b->getPosition().x : 0.0;
    return DVector3(local.x + x, local.y, local.z);
}

// The new block belongs to the level once it is in loadedBlocks; the exits before that delete
// whatever was built. The caller gets a pointer to look at, not to delete.
LevelBlock* OgreLevel::loadBlock(const std::string& blockID)
{
    const auto found = blockFiles.find(blockID);
    if (found == blockFiles.end()) {
        Log::warning() << "OgreLevel::loadBlock : " << getID() << " has no block " << blockID
                       << std::endl;
        return nullptr;
    }
    const std::string& name = found->second;
    const std::string file = contentFile("LEVELBLOCK_DIRECTORY", "LEVELBLOCK_FILEEXTENSION", name);
    LevelObjectFactory* imp = factory();
    LevelBlock* built = imp ? imp->getLevelBlock(name, blockID, false) : nullptr;
    if (!built) {
        Log::warning() << "OgreLevel::loadBlock : " << file << ": no level block was built for "
                       << blockID
                       << " (the file is missing or broken); the level goes on without it"
                       << std::endl;
        return nullptr;
    }
    auto* block = dynamic_cast<OgreLevelBlock*>(built);
    if (!block) {
        Log::info() << "OgreLevel::loadBlock : " << file << ": " << name
                    << ".make returns a LevelBlock, but only a RenderableLevelBlock can be placed"
                    << std::endl;
        delete built;
        return nullptr;
    }
    // Ogre throws when a second node takes an existing name, so this is checked before placeBlock
    // creates one. A closed block that has not been deleted yet still holds its name.
    if (sceneManager && sceneManager->hasSceneNode(blockID + "Node")) {
        Log::warning() << "OgreLevel::loadBlock : " << file << ": a block " << blockID
                       << " is in the scene already; the level goes on without this one"
                       << std::endl;
        delete block;
        return nullptr;
    }
    auto* terrain = dynamic_cast<OgreLevelBlockTerrain*>(block->getTerrain());
    if (!terrain || !terrain->getForeground())
        Log::info() << "OgreLevel::loadBlock : " << file << ": the block " << blockID
                    << (block->getTerrain() ? " has a terrain without a shown foreground"
                                            : " has no terrain")
                    << ": it has no ground" << std::endl;

    // Listed before it is placed and announced, so that listeners of the load event can already
    // find the block through the level's lookups.
    loadedBlocks.push_back(block);
    placeBlock(block);
    raiseLevelEvent(LevelEvent::BLOCK_LOADED, block);
    // An empty next identifier means this was the last block, which makes the one before it the
    // finish: with blocks a, b and c loaded left to right, loading c turns b into the finish. If
    // that block is no longer loaded, there is none.
    if (getNextBlockID(blockID, false).empty()) {
        finishBlock = getLoadedBlock(getNextBlockID(blockID, true));
        if (finishBlock)
            placeFinish(finishBlock);
    }
    return block;
}

void OgreLevel::closeBlock(LevelBlock* block)
{
    Log::info() << "OgreLevel::closeBlock : " << block->getID() << std::endl;
    raiseLevelEvent(LevelEvent::BLOCK_CLOSED, block);
}

void OgreLevel::unloadBlock(LevelBlock* block)
{
    Log::info() << "OgreLevel::unloadBlock : " << block->getID() << std::endl;
    raiseLevelEvent(LevelEvent::BLOCK_BEFORE_UNLOAD, block);
}

void OgreLevel::placeFinish(LevelBlock* block)
{
    OgreLevelBlock* b = renderable(block, "placeFinish");
    if (!b)
        return;
    DVector3 spawn;
    // The finish stands at the far spawn point, the one the player reaches last, and the wall
    // behind it closes the way into the final block.
    if (loadMode == RIGHT_TO_LEFT) {
        spawn = b->getSpawnPointLeft();
        b->createLeftWall();
    } else {
        spawn = b->getSpawnPointRight();
        b->createRightWall();
    }
    LevelObjectFactory* imp = factory();
    if (GameObject* finish = imp ? imp->getGameObject("finish", "finishGO") : nullptr) {
        OgreLevelBlock::attachObject(b, finish);
        // The position stays relative to the block, without the block's own position added, as for
        // the other objects the block holds.
        finish->changePosition(spawn.x, spawn.y, spawn.z);
    } else {
        Log::info() << "OgreLevel::placeFinish : "
                    << contentFile("GAMEOBJECT_DIRECTORY", "GAMEOBJECT_FILEEXTENSION", "finish")
                    << ": no finish was built; the level can still be won" << std::endl;
    }
    // rebuildBlock can bring a level here a second time. Dropping the earlier registration first
    // keeps the player from calling the listener twice per move.
    stopWatchingPlayer();
    if (GameObject* player = getActivePlayer()) {
        player->addEventListener(PositionChangedEvent::POSITION_CHANGED, this,
                                 &OgreLevel::onActivePlayerMoved);
        watchedPlayer = player;
    }
}

void OgreLevel::placeBlock(LevelBlock* block)
{
    OgreLevelBlock* b = renderable(block, "placeBlock");
    if (!b || !sceneManager)
        return;
    Ogre::SceneNode* node = sceneManager->getRootSceneNode()->createChildSceneNode(
        b->getID() + "Node", Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY);
    b->setSceneNode(node);
    b->setPhysicsScene(physicsScene);
    const int w = b->getWidth();
    // The cursor moves by h to the centre and by w - h to the far edge, w in total even for odd
    // widths. From 0, a width of 101 puts the centre at 50 and the edge at 101; a following block
    // of width 100 is then centred at 151.
    const int h = w / 2;
    if (loadMode == LEFT_TO_RIGHT)
        placementCursor += h;
    else
        placementCursor -= h;
    b->setXPosition(static_cast<int>(placementCursor));
    if (loadMode == LEFT_TO_RIGHT)
        placementCursor += w - h;
    else
        placementCursor -= w - h;
    // Comes last, once the block has its node, physics scene and x position to build with.
    b->render();
}

// Several blocks may share one content file, hence a list. Closed blocks are not searched, and
// rebuildBlock would not find them either.
std::vector<std::string> OgreLevel::getLoadedBlocksOf(const std::string& file) const
{
    std::vector<std::string> ids;
    for (LevelBlock* block : loadedBlocks) {
        const auto found = blockFiles.find(block->getID());
        if (found != blockFiles.end() && found->second == file)
            ids.push_back(block->getID());
    }
    return ids;
}

LevelBlock* OgreLevel::rebuildBlock(const std::string& id)
{
    const auto at = std::find_if(loadedBlocks.begin(), loadedBlocks.end(),
                                 [&](LevelBlock* b) { return b->getID() == id; });
    const auto file = blockFiles.find(id);
    if (at == loadedBlocks.end() || file == blockFiles.end() || !sceneManager)
        return nullptr;
    OgreLevelBlock* old = renderable(*at, "rebuildBlock");
    LevelObjectFactory* imp = factory();
    // Built first: a file that builds nothing now leaves the old block standing.
    LevelBlock* built = imp ? imp->getLevelBlock(file->second, id, false) : nullptr;
    auto* block = dynamic_cast<OgreLevelBlock*>(built);
    if (!old || !block) {
        Log::warning() << "OgreLevel::rebuildBlock : no block was built again for " << id
                       << std::endl;
        // Also deletes a new block of the wrong kind; when nothing was built, deleting null does
        // nothing.
        delete built;
        return nullptr;
    }
    // Position, finish and wall are noted now, because the old block is deleted below and
    // releaseBlock clears finishBlock along with it.
    const int x = static_cast<int>(old->getPosition().x);
    const bool wasFinish = finishBlock == old;
    const bool walledOff = at == loadedBlocks.begin() && !closedBlocks.empty();
    unloadBlock(old);
    // Must come before the new node is created, since both nodes bear the same name.
    releaseBlock(old);
    *at = block;
    Ogre::SceneNode* node = sceneManager->getRootSceneNode()->createChildSceneNode(
        id + "Node", Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY);
    block->setSceneNode(node);
    block->setPhysicsScene(physicsScene);
    // Takes the old x instead of the placement cursor, which already stands at the edge of the
    // newest block.
    block->setXPosition(x);
    block->render();
    if (walledOff) {
        if (loadMode == LEFT_TO_RIGHT)
            block->createLeftWall();
        else
            block->createRightWall();
    }
    if (wasFinish) {
        finishBlock = block;
        placeFinish(block);
    }
    Log::info() << "OgreLevel::rebuildBlock : " << id << " built again" << std::endl;
    return block;
}

void OgreLevel::attachPlayerObject(GameObject* player)
{
    // Components the player lacks are skipped, as a dynamic_cast of null gives null again.
    if (!player)
        return;
    if (auto* renderer =
            dynamic_cast<OgreRendererComponent*>(player->getComponent(ComponentFamily::RENDERER)))
        renderer->attachToScene(sceneManager);
    if (auto* particles =
            dynamic_cast<ParticleComponent*>(player->getComponent(ComponentFamily::PARTICLE)))
        particles->attachToNode(nullptr);
    if (auto* body =
            dynamic_cast<PhysicsComponent*>(player->getComponent(ComponentFamily::PHYSICS)))
        body->createInScene(physicsScene);
}

// Searches a box rather than a circle, and only in the block that holds the position, so objects
// beyond its edge are not found however near they are.
std::vector<GameObject*> OgreLevel::getObjectsInRadius(int radius, const DVector3& position)
{
    std::vector<GameObject*> found;
    auto* b = static_cast<OgreLevelBlock*>(getBlockAt(static_cast<int>(position.x)));
    if (!b) {
        Log::info() << "ERROR : Lumbra::OgreLevel::getObjectsInRadius : currentblock was NULL"
                    << std::endl;
        return found;
    }
    // Objects keep positions relative to their block, so the x is converted first. With the block
    // at 1500, a position of 1600 and a radius of 50, objects with x between 50 and 150 match,
    // both ends excluded.
    const double rel = position.x - b->getPosition().x;
    const int xLow = static_cast<int>(rel - radius);
    const int xHigh = static_cast<int>(rel + radius);
    // The depth range comes from the block and not from the radius: from z 0 with a back of -200
    // and a front of 100, it runs from -220 to 120.
    const int zLow = static_cast<int>(position.z - std::abs(b->getZBack()) - 20.0);
    const int zHigh = static_cast<int>(position.z + std::abs(b->getZFront()) + 20.0);
    for (GameObject* object : b->getObjects()) {
        if (!LiveObjects::contains(object))
            continue;
        const DVector3 p = object->getPosition();
        if (xLow < p.x && p.x < xHigh && zLow < p.z && p.z < zHigh)
            found.push_back(object);
    }
    return found;
}

void OgreLevel::onActivePlayerMoved(Event* e)
{
    (void)e;
    GameObject* player = getActivePlayer();
    if (!player || !finishBlock || won)
        return;
    const DVector3 p = player->getPosition();
    if (getBlockAt(static_cast<int>(p.x)) != finishBlock)
        return;
    auto* b = static_cast<OgreLevelBlock*>(finishBlock);
    // With the finish block at 1500 and its right spawn point at 400, the level is won from x 1900
    // on when played left to right.
    const double rel = p.x - b->getPosition().x;
    const bool passed = loadMode == RIGHT_TO_LEFT ? rel <= b->getSpawnPointLeft().x
                                                  : rel >= b->getSpawnPointRight().x;
    if (!passed)
        return;
    // Set before the event is raised, so that a listener moving the player cannot win the level a
    // second time.
    won = true;
    stopWatchingPlayer();
    raiseLevelEvent(LevelEvent::ON_WON, nullptr);
}

void OgreLevel::stopWatchingPlayer()
{
    // The watched player is remembered separately because the active player may have changed
    // since, and it may have been deleted in the meantime.
    if (watchedPlayer && LiveObjects::contains(watchedPlayer))
        watchedPlayer->removeEventListenersOf(this);
    watchedPlayer = nullptr;
}

void OgreLevel::raiseLevelEvent(const std::string& type, LevelBlock* block)
{
    // This dispatcher leaves its events to the raiser: freed once every listener has seen it.
    std::unique_ptr<LevelEvent> event(new LevelEvent(type, block));
    // The event is gone when this function returns, so listeners must not keep a pointer to it.
    raise(event.get(), true);
}

} // namespace Lumbra
