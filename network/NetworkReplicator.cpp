#include "network/NetworkReplicator.h"

#include "base/Log.h"
#include "core/Character.h"
#include "core/ComponentFamily.h"
#include "core/GameObject.h"
#include "core/GameObjectCollection.h"
#include "core/LevelEvent.h"
#include "core/LiveObjects.h"
#include "core/NameHelpers.h"
#include "level/LevelContext.h"
#include "level/OgreLevel.h"
#include "level/OgreLevelBlock.h"
#include "network/NetworkMessageCodec.h"
#include "network/NetworkSession.h"
#include "network/ReplicatingNetworkComponent.h"
#include "script/IObjectFactoryImp.h"
#include "script/ObjectFactory.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <sstream>

namespace Lumbra {

namespace {

ReplicatingNetworkComponent* networkComponentOf(GameObject* object)
{
    return object && LiveObjects::contains(object)
        ? dynamic_cast<ReplicatingNetworkComponent*>(object->getComponent(ComponentFamily::NETWORK))
        : nullptr;
}

// The owner that composeID(content, owner) turns into id, if there is one.
bool ownerOf(const std::string& id, const std::string& content, std::string& owner)
{
    const std::size_t at = id.rfind(content + "@");
    if (content.empty() || at == std::string::npos)
        return false;
    owner = id.substr(0, at) + id.substr(at + content.size() + 1);
    return composeID(content, owner) == id;
}

bool holds(const LevelBlock& block, const GameObject* object)
{
    const std::vector<GameObject*>& objects = block.getObjects();
    return std::find(objects.begin(), objects.end(), object) != objects.end();
}

// A coordinate as whole world units, like a cast to an integer would show it, but defined for
// any finite value however far out.
std::string wholeUnits(double value)
{
    std::ostringstream text;
    text << std::fixed << std::setprecision(0) << std::trunc(value) + 0.0;
    return text.str();
}

} // namespace

NetworkReplicator::NetworkReplicator(NetworkFrameListener& frames, NetworkSession& session)
    : frames(frames), session(session)
{}

NetworkReplicator::~NetworkReplicator()
{
    detachFromLevel();
    frames.removeHandler(updating);
}

void NetworkReplicator::beginGame()
{
    endGame();
    phase = Phase::STARTING;
}

void NetworkReplicator::endGame()
{
    detachFromLevel();
    if (sendingPlayerUpdates)
        frames.removeHandler(updating);
    sendingPlayerUpdates = false;
    frameCounter = 0;
    receivedBlocks.clear();
    loadedBlocks.clear();
    madeInBlock.clear();
    currentBlockName.clear();
    lastReceivedBlockName.clear();
    phase = Phase::LOBBY;
}

OgreLevel* NetworkReplicator::currentLevel() const
{
    return dynamic_cast<OgreLevel*>(LevelContext::playedLevel());
}

void NetworkReplicator::attachToLevel()
{
    OgreLevel* level = currentLevel();
    if (!level)
        return;
    detachFromLevel();
    attachedLevel = level;
    level->addEventListener(LevelEvent::BLOCK_CLOSED, this, &NetworkReplicator::blockClosed);
    level->addEventListener(LevelEvent::BLOCK_LOADED, this, &NetworkReplicator::blockLoaded);
    phase = Phase::PLAYING;
}

void NetworkReplicator::detachFromLevel()
{
    // A level that is no longer the current one may be gone already.
    if (attachedLevel && attachedLevel == currentLevel())
        attachedLevel->removeEventListenersOf(this);
    attachedLevel = nullptr;
}

void NetworkReplicator::sendBlock(LevelBlock* block)
{
    Log::info() << "Sending block" << std::endl;
    if (!block)
        return;
    const std::string name = block->getID();
    BitStream message;
    if (!NetworkMessageCodec::beginLevelBlock(name, message)) {
        Log::info() << "Block name too long to send: " << name << std::endl;
        return;
    }
    for (GameObject* object : block->getObjects())
        if (ReplicatingNetworkComponent* component = networkComponentOf(object))
            NetworkMessageCodec::appendObject(message, *component);
    session.sendReliable(message);
}

void NetworkReplicator::blockClosed(Event* e)
{
    auto* event = dynamic_cast<LevelEvent*>(e);
    OgreLevel* level = currentLevel();
    if (!event || !event->getBlock() || !level)
        return;
    Log::info() << "Network got closed event" << std::endl;
    currentBlockName = level->getNextBlockID(event->getBlock()->getID(), false);
    Log::info() << "New currentBlock:" << currentBlockName << std::endl;
    checkSending();
    sendBlock(event->getBlock());
}

void NetworkReplicator::blockLoaded(Event* e)
{
    auto* event = dynamic_cast<LevelEvent*>(e);
    if (!event || !event->getBlock())
        return;
    Log::info() << "Network got loaded event" << std::endl;
    const std::string name = event->getBlock()->getID();
    const auto received = receivedBlocks.find(name);
    if (received != receivedBlocks.end()) {
        Log::info() << "We already received this block -> deserialize" << std::endl;
        applyBlock(name, received->second);
    } else {
        Log::info() << "We havent't received this block yet -> add to loaded" << std::endl;
        if (std::find(loadedBlocks.begin(), loadedBlocks.end(), name) == loadedBlocks.end())
            loadedBlocks.push_back(name);
    }
}

void NetworkReplicator::receivePlayerUpdate(BitStream& payload)
{
    OgreLevel* level = currentLevel();
    if (!level)
        return;
    GameObject* other = level->getOtherPlayer();
    ReplicatingNetworkComponent* component = networkComponentOf(other);
    LevelBlock* block = level->getLoadedBlock(currentBlockName);
    if (!component || !block || component->isIgnoringUpdates())
        return;
    component->deserialize(payload, block);
    // Where the other player is, each time it has come a good step further: enough to follow
    // it on the console without a line per update.
    const double x = other->getPosition().x;
    if (!otherReported || std::abs(x - reportedOtherX) >= REPORT_STEP) {
        Log::info() << "The other player is at x " << wholeUnits(x) << std::endl;
        reportedOtherX = x;
        otherReported = true;
    }
}

void NetworkReplicator::receiveBlock(BitStream& payload)
{
    std::string name;
    if (!NetworkMessageCodec::readName(payload, name))
        return;
    // Kept until the game ends, so what one peer can make this side hold has a bound.
    if (payload.GetNumberOfUnreadBits() / 8 > MAX_BLOCK_PAYLOAD) {
        Log::warning() << "Dropped a level block too large to keep: "
                       << NetworkMessageCodec::printable(name) << std::endl;
        return;
    }
    const bool loaded =
        std::find(loadedBlocks.begin(), loadedBlocks.end(), name) != loadedBlocks.end();
    if (!loaded && !receivedBlocks.count(name) && !mayKeep(name)) {
        Log::warning() << "Dropped a level block this game cannot use: "
                       << NetworkMessageCodec::printable(name) << std::endl;
        return;
    }
    lastReceivedBlockName = name;
    Log::info() << "New lastReceivedBlock:" << name << std::endl;
    checkSending();
    if (loaded) {
        Log::info() << "Received block already loaded -> deserialize" << std::endl;
        applyBlock(name, payload);
    } else {
        Log::info() << "Received block not loaded -> save" << name << std::endl;
        receivedBlocks[name] = payload;
    }
}

bool NetworkReplicator::mayKeep(const std::string& name) const
{
    // Blocks of the level only; a level still loading gives no list, and then a count does.
    if (OgreLevel* level = currentLevel()) {
        const std::vector<std::string>& ids = level->getBlockIDs();
        return std::find(ids.begin(), ids.end(), name) != ids.end();
    }
    return receivedBlocks.size() < MAX_KEPT_BLOCKS;
}

void NetworkReplicator::checkSending()
{
    OgreLevel* level = currentLevel();
    GameObject* other = level ? level->getOtherPlayer() : nullptr;
    ReplicatingNetworkComponent* otherComponent = networkComponentOf(other);
    if (sendingPlayerUpdates) {
        Log::info() << "Stop sending player updates" << std::endl;
        sendingPlayerUpdates = false;
        frames.removeHandler(updating);
        // The other player is somewhere this side cannot follow: park it out of sight.
        if (otherComponent) {
            otherComponent->setIgnoreUpdates(true);
            const DVector3 p = other->getPosition();
            other->changePosition(p.x, 10000, p.z);
        }
    } else if (level && !lastReceivedBlockName.empty() && !currentBlockName.empty() &&
               level->getNextBlockID(lastReceivedBlockName, false) == currentBlockName) {
        // The other side follows from the block after the one it closed last: when that is this
        // side's current block, both players are in the same part of the level.
        Log::info() << "Start sending player updates" << std::endl;
        otherReported = false;
        frames.addHandler(updating);
        sendingPlayerUpdates = true;
        // Both sides are in step again: the other player's updates count again.
        if (otherComponent)
            otherComponent->setIgnoreUpdates(false);
    }
}

void NetworkReplicator::sendPlayerUpdate()
{
    if (frameCounter > 2) {
        OgreLevel* level = currentLevel();
        if (ReplicatingNetworkComponent* component =
                networkComponentOf(level ? level->getActivePlayer() : nullptr))
            session.sendUnreliable(NetworkMessageCodec::playerUpdate(*component));
        frameCounter = 0;
    }
    ++frameCounter;
}

void NetworkReplicator::applyBlock(const std::string& blockName, BitStream stream)
{
    Log::info() << "Deserialize stream: " << static_cast<const void*>(&stream) << std::endl;
    OgreLevel* level = currentLevel();
    LevelBlock* block = level ? level->getLoadedBlock(blockName) : nullptr;
    GameObjectCollection* collection = GameObjectCollection::getSingletonPtr();
    if (!block)
        return;
    int madeNow = 0;
    while (stream.GetNumberOfUnreadBits() >= 8) {
        std::string componentName;
        if (!NetworkMessageCodec::readName(stream, componentName))
            return;
        GameObject* object = collection ? collection->get(componentName) : nullptr;
        // A record speaks for its own block only: never for the players (each side moves its
        // own through its updates) nor for an object another block holds.
        if (object &&
            (object == level->getActivePlayer() || object == level->getOtherPlayer() ||
             !holds(*block, object))) {
            Log::info() << "Block " << NetworkMessageCodec::printable(blockName)
                        << " has no object " << NetworkMessageCodec::printable(componentName)
                        << std::endl;
            if (!ReplicatingNetworkComponent::skipState(stream))
                return;
            continue;
        }
        if (!object)
            object = makeObject(componentName, block, madeNow);
        ReplicatingNetworkComponent* component = networkComponentOf(object);
        if (!component) {
            // The record's layout gives its length: the rest of the block still applies.
            Log::info() << "Houston, we have a problem: "
                        << NetworkMessageCodec::printable(componentName) << std::endl;
            if (!ReplicatingNetworkComponent::skipState(stream))
                return;
            continue;
        }
        if (!component->deserialize(stream, nullptr))
            return;
    }
}

GameObject* NetworkReplicator::makeObject(const std::string& componentName, LevelBlock* block,
                                          int& madeNow)
{
    // Made on the other side since the block was built here (a spell's box): the name carries
    // its block, its kind and its owner.
    const std::string suffix = "network";
    std::string id = componentName;
    std::string owner;
    const std::string content = namePart(namePrefix(componentName, 2));
    ObjectFactory* factory = ObjectFactory::getSingletonPtr();
    if (!factory || !factory->imp || id.size() <= suffix.size() ||
        id.compare(id.size() - suffix.size(), suffix.size(), suffix) != 0 ||
        namePrefix(componentName, 1) != block->getID())
        return nullptr;
    id.erase(id.size() - suffix.size());
    if (!ownerOf(id, content, owner))
        return nullptr;
    int& madeHere = madeInBlock[block->getID()];
    if (madeNow >= MAX_MADE_PER_MESSAGE || madeHere >= MAX_MADE_PER_BLOCK) {
        Log::warning() << "Not making " << NetworkMessageCodec::printable(id)
                       << ": enough objects were made in its block" << std::endl;
        return nullptr;
    }
    GameObject* object = factory->imp->getGameObject(content, owner);
    if (!object)
        return nullptr;
    // What a spell drops is a thing; characters come only from the block's own content, which
    // both sides build alike.
    if (dynamic_cast<Character*>(object)) {
        Log::warning() << "Not making " << NetworkMessageCodec::printable(id)
                       << ": a character is not made from a block record" << std::endl;
        delete object;
        return nullptr;
    }
    ++madeNow;
    ++madeHere;
    if (auto* placed = dynamic_cast<OgreLevelBlock*>(block))
        OgreLevelBlock::attachObject(placed, object);
    else
        block->addObject(object);
    return object;
}

} // namespace Lumbra
