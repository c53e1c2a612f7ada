#pragma once

#include <map>
#include <string>
#include <vector>

namespace Lumbra {

class GameObject;
class LevelBlock;

// A level: the content files of its blocks in play order, the blocks loaded and closed so far,
// and the players. Owns both player objects.
class Level {
public:
    static constexpr int LEFT_TO_RIGHT = 1;
    static constexpr int RIGHT_TO_LEFT = 2;

    explicit Level(std::string id);
    // Deletes the blocks still loaded or closed, then the player objects.
    virtual ~Level();
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

    virtual std::string getID() const;

    // The block's identifier is composed from file and owner, as for content objects.
    virtual void addBlock(const std::string& file, const std::string& owner);

    virtual void setPlayerObject1(GameObject* player);
    virtual GameObject* getPlayerObject1() const;
    virtual void setPlayerObject2(GameObject* player);
    virtual GameObject* getPlayerObject2() const;
    virtual void setActivePlayer(GameObject* player);
    virtual GameObject* getActivePlayer() const;
    // The player that is not active: the second when the first is active, else the first.
    virtual GameObject* getOtherPlayer() const;

    // 1 loads from the first block on, anything else from the last block back.
    virtual void setLoadMode(int mode);
    virtual int getLoadMode() const;
    virtual int getNumberOfLoadedBlocks() const;

    // The block after id in loading direction (before it when backwards); "" past either end
    // or for an unknown id.
    virtual std::string getNextBlockID(const std::string& id, bool backwards) const;
    virtual bool isLastLoadedBlock(const LevelBlock* block) const;
    // The finish is the last block but one in loading direction.
    virtual bool isFinishBlock(const std::string& id) const;
    virtual LevelBlock* getLoadedBlock(const std::string& id) const;

    const std::vector<std::string>& getBlockIDs() const { return blockIDs; }
    const std::map<std::string, std::string>& getBlockFiles() const { return blockFiles; }
    int getBlockIndex() const { return blockIndex; }

protected:
    std::string id;
    std::map<std::string, std::string> blockFiles;
    std::vector<std::string> blockIDs;
    std::vector<LevelBlock*> loadedBlocks;
    std::vector<LevelBlock*> closedBlocks;
    GameObject* playerObject1 = nullptr;
    GameObject* playerObject2 = nullptr;
    GameObject* activePlayer = nullptr;
    int loadMode = LEFT_TO_RIGHT;
    int blockIndex = -1;
};

} // namespace Lumbra
