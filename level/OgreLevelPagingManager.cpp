#include "level/OgreLevelPagingManager.h"

#include "base/Log.h"
#include "core/GameObject.h"
#include "core/LevelEvent.h"
#include "core/LiveObjects.h"
#include "level/LevelBlock.h"
#include "level/OgreLevel.h"

#include <OGRE/OgreRoot.h>

namespace Lumbra {

OgreLevelPagingManager::OgreLevelPagingManager(OgreLevel* level)
{
    watch(level);
    if (Ogre::Root* root = Ogre::Root::getSingletonPtr())
        root->addFrameListener(this);
}

OgreLevelPagingManager::~OgreLevelPagingManager()
{
    // Ogre skips a listener removed during a frame, so no extra frame-ended notification is
    // fired (it would run every other listener's frame-end work twice).
    if (Ogre::Root* root = Ogre::Root::getSingletonPtr())
        root->removeFrameListener(this);
    watch(nullptr);
}

void OgreLevelPagingManager::watch(OgreLevel* newLevel)
{
    if (level)
        level->removeEventListenersOf(this);
    level = newLevel;
    currentBlock = nullptr;
    // A block that goes must not be taken for a new one allocated at its address.
    if (level)
        level->addEventListener(LevelEvent::BLOCK_BEFORE_UNLOAD, this,
                                &OgreLevelPagingManager::blockUnloading);
}

void OgreLevelPagingManager::blockUnloading(Event* e)
{
    auto* event = static_cast<LevelEvent*>(e);
    if (event->getBlock() == currentBlock)
        currentBlock = nullptr;
}

void OgreLevelPagingManager::start()
{
    if (!level)
        return;
    const auto blocks = level->getBlockIDs().size();
    if (blocks < OgreLevel::MINIMUM_BLOCKS) {
        Log::warning() << "OgreLevelPagingManager::start : the level " << level->getID() << " has "
                       << blocks << " block(s); a level needs at least "
                       << OgreLevel::MINIMUM_BLOCKS << ": nothing is loaded" << std::endl;
        return;
    }
    level->loadNextBlock();
    LevelBlock* second = level->loadNextBlock();
    level->loadNextBlock();
    level->closeTrailingBlock();
    level->spawnPlayerOnBlock(second);
}

void OgreLevelPagingManager::addTrackedObject(GameObject* object)
{
    if (object)
        trackedObjects.push_back(object);
}

void OgreLevelPagingManager::clearTrackedObjects()
{
    trackedObjects.clear();
}

bool OgreLevelPagingManager::setBlockWindow(int n)
{
    if (n % 2 == 0)
        return false;
    blockWindow = n;
    return true;
}

void OgreLevelPagingManager::setLevel(OgreLevel* newLevel)
{
    watch(newLevel);
}

OgreLevel* OgreLevelPagingManager::getLevel() const
{
    return level;
}

bool OgreLevelPagingManager::frameStarted(const Ogre::FrameEvent& event)
{
    (void)event;
    if (frameCounter % CHECK_EVERY == 0)
        check();
    if (frameCounter == WRAP_AT)
        frameCounter = 0;
    else
        ++frameCounter;
    return true;
}

void OgreLevelPagingManager::check()
{
    if (!level)
        return;
    for (GameObject* object : trackedObjects) {
        if (!LiveObjects::contains(object))
            continue;
        const int x = static_cast<int>(object->getPosition().x);
        if (!currentBlock) {
            currentBlock = level->getBlockAt(x);
            return;
        }
        LevelBlock* block = level->getBlockAt(x);
        if (!block) {
            frameCounter = AFTER_MISS;
            return;
        }
        if (block == currentBlock)
            continue;
        // The wall that closes the block behind rises on the newest block's edge: the object
        // must be wholly past it, or the wall would shut it in the block it is leaving.
        const bool newest = level->isLastLoadedBlock(block);
        if (newest && level->depthInto(block, x) < ENTER_DEPTH)
            continue;
        Log::info() << "new currentblock " << block->getID() << " VS. " << currentBlock->getID()
                    << std::endl;
        if (newest) {
            level->loadNextBlock();
            level->closeTrailingBlock();
            currentBlock = block;
            return;
        }
        Log::info() << "OgreLevelPagingManager::frameStarted : nieuwe levelblock was niet de "
                       "lastLoaded"
                    << std::endl;
        currentBlock = block;
    }
}

} // namespace Lumbra
