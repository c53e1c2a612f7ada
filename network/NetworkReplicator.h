#pragma once

#include "network/BitStream.h"
#include "network/NetworkFrameListener.h"

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace Lumbra {

class Event;
class GameObject;
class LevelBlock;
class NetworkSession;
class OgreLevel;

// The game the two players share, kept in step over the session: its phase, the level blocks
// each side has closed and loaded, objects the other side made (built here through the object
// factory), and the players' updates, sent every third frame while both sides are in the same
// part of the level.
class NetworkReplicator {
public:
    // Where a game stands; messages that make no sense in a phase are dropped.
    enum class Phase { LOBBY, STARTING, PLAYING };

    // What one peer may make this side keep or build: a block's payload and how many of them
    // wait for their block, and objects made from block records, per message and per block.
    static constexpr std::size_t MAX_BLOCK_PAYLOAD = 64 * 1024;
    static constexpr std::size_t MAX_KEPT_BLOCKS = 64;
    static constexpr int MAX_MADE_PER_MESSAGE = 8;
    static constexpr int MAX_MADE_PER_BLOCK = 32;

    NetworkReplicator(NetworkFrameListener& frames, NetworkSession& session);
    ~NetworkReplicator();
    NetworkReplicator(const NetworkReplicator&) = delete;
    NetworkReplicator& operator=(const NetworkReplicator&) = delete;

    // A game starts (from the lobby) or ends (back to it, with nothing of it kept).
    void beginGame();
    void endGame();
    // Follows the block events of the current level for the rest of the game.
    void attachToLevel();

    void sendBlock(LevelBlock* block);
    // The payloads of received messages.
    void receivePlayerUpdate(BitStream& payload);
    void receiveBlock(BitStream& payload);

    Phase getPhase() const { return phase; }
    bool isSendingPlayerUpdates() const { return sendingPlayerUpdates; }
    const std::string& getCurrentBlockName() const { return currentBlockName; }
    const std::string& getLastReceivedBlockName() const { return lastReceivedBlockName; }
    const std::map<std::string, BitStream>& getReceivedBlocks() const { return receivedBlocks; }
    const std::vector<std::string>& getLoadedBlocks() const { return loadedBlocks; }

private:
    void detachFromLevel();
    OgreLevel* currentLevel() const;
    void blockClosed(Event* e);
    void blockLoaded(Event* e);
    void checkSending();
    // Whether a received block not kept yet may wait here for its block to load.
    bool mayKeep(const std::string& name) const;
    void sendPlayerUpdate();
    void applyBlock(const std::string& blockName, BitStream stream);
    // The object a record names that this side does not have, made as the other side made it
    // (a spell's box) when the name and kind fit the block and the caps allow; else null.
    GameObject* makeObject(const std::string& componentName, LevelBlock* block, int& madeNow);

    NetworkFrameListener& frames;
    NetworkSession& session;
    Phase phase = Phase::LOBBY;
    OgreLevel* attachedLevel = nullptr;
    std::map<std::string, BitStream> receivedBlocks; // kept with the read position after the name
    std::vector<std::string> loadedBlocks;
    std::map<std::string, int> madeInBlock;
    std::string currentBlockName;
    std::string lastReceivedBlockName;
    bool sendingPlayerUpdates = false;
    int frameCounter = 0;
    static constexpr double REPORT_STEP = 200.0;
    bool otherReported = false;
    double reportedOtherX = 0.0;
    const NetworkFrameListener::Handler updating = [this] { sendPlayerUpdate(); };
};

} // namespace Lumbra
