/*
 * Keeps a level's ordered list of block IDs, its loaded and closed blocks and its two player
 * slots. The level owns the blocks and the players and deletes them, while activePlayer is a plain
 * reference. The load mode decides which way the block list is walked, and with it the next block
 * and the finish block.
 */
#include "level/Level.h"

#include "core/GameObject.h"
#include "core/NameHelpers.h"
#include "level/LevelBlock.h"

#include <algorithm>
#include <utility>

namespace Lumbra {

Level::Level(std::string id) : id(std::move(id)) {}

Level::~Level()
{
    // The streaming level type releases its blocks (and their scene nodes) first.
    for (LevelBlock* block : loadedBlocks)
        delete block;
    for (LevelBlock* block : closedBlocks)
        delete block;
    // Both slots may hold the same object, which must be deleted once only.
    if (playerObject2 != playerObject1) {
        delete playerObject2;
    }
    delete playerObject1;
}

std::string Level::getID() const
{
    return id;
}

void Level::addBlock(const std::string& file, const std::string& owner)
{
    // The order of the calls is the order of the blocks from left to right.
    const std::string blockID = composeID(file, owner);
    blockFiles[blockID] = file;
    blockIDs.push_back(blockID);
}

namespace {

// The level owns its players: one that is replaced and not held in the other slot goes.
void replacePlayer(GameObject*& slot, GameObject* player, GameObject* otherSlot,
                   GameObject*& activePlayer)
{
    GameObject* previous = slot;
    slot = player;
    if (previous != nullptr && previous != player && previous != otherSlot) {
        // Cleared before the delete, so that activePlayer does not point at a destroyed object.
        if (activePlayer == previous) {
            activePlayer = nullptr;
        }
        delete previous;
    }
}

} // namespace

void Level::setPlayerObject1(GameObject* player)
{
    replacePlayer(playerObject1, player, playerObject2, activePlayer);
}

GameObject* Level::getPlayerObject1() const
{
    return playerObject1;
}

void Level::setPlayerObject2(GameObject* player)
{
    replacePlayer(playerObject2, player, playerObject1, activePlayer);
}

GameObject* Level::getPlayerObject2() const
{
    return playerObject2;
}

void Level::setActivePlayer(GameObject* player)
{
    activePlayer = player;
}

GameObject* Level::getActivePlayer() const
{
    return activePlayer;
}

GameObject* Level::getOtherPlayer() const
{
    if (playerObject1 == nullptr && playerObject2 == nullptr) {
        return nullptr;
    }
    // With no active player this gives slot 1 or, when that is empty, slot 2, because null then
    // equals null.
    return activePlayer == playerObject1 ? playerObject2 : playerObject1;
}

void Level::setLoadMode(int mode)
{
    loadMode = mode;
    // Starts one step outside the list on the side where loading begins: with five blocks, -1 or
    // 5. The size is read now, so blocks have to be added before a right-to-left mode is set.
    blockIndex = mode == LEFT_TO_RIGHT ? -1 : static_cast<int>(blockIDs.size());
}

int Level::getLoadMode() const
{
    return loadMode;
}

int Level::getNumberOfLoadedBlocks() const
{
    return static_cast<int>(loadedBlocks.size());
}

std::string Level::getNextBlockID(const std::string& blockID, bool backwards) const
{
    // Going backwards reverses the load direction, so right to left and backwards walks the list
    // forward again. An unknown ID and the last one in that direction both give an empty string.
    const bool forward = (loadMode == LEFT_TO_RIGHT) != backwards;
    if (forward) {
        const auto found = std::find(blockIDs.begin(), blockIDs.end(), blockID);
        if (found == blockIDs.end() || found + 1 == blockIDs.end()) {
            return std::string();
        }
        return *(found + 1);
    }
    // On reverse iterators, one step on is the entry before it in the list: for A, B, C the step
    // from C gives B.
    const auto found = std::find(blockIDs.rbegin(), blockIDs.rend(), blockID);
    if (found == blockIDs.rend() || found + 1 == blockIDs.rend()) {
        return std::string();
    }
    return *(found + 1);
}

bool Level::isLastLoadedBlock(const LevelBlock* block) const
{
    return !loadedBlocks.empty() && loadedBlocks.back() == block;
}

bool Level::isFinishBlock(const std::string& blockID) const
{
    const std::size_t n = blockIDs.size();
    if (n < 2) {
        return false;
    }
    // The finish is the last but one block in load direction: of A, B, C, D it is C from left to
    // right and B the other way.
    return blockID == (loadMode == LEFT_TO_RIGHT ? blockIDs[n - 2] : blockIDs[1]);
}

LevelBlock* Level::getLoadedBlock(const std::string& blockID) const
{
    // Closed blocks are found too, after the loaded ones.
    for (const auto* list : {&loadedBlocks, &closedBlocks})
        for (LevelBlock* block : *list)
            if (block->getID() == blockID)
                return block;
    return nullptr;
}

} // namespace Lumbra
