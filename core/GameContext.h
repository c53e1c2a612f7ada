#pragma once

namespace Lumbra {

class GameObject;

// What the object model and the layers above it may ask of the game being played without
// knowing levels or the game flow, which implements it: who plays on this machine, whether a
// level runs, whether two machines play together. An implementation is the one asked while it
// exists.
class GameContext {
public:
    GameContext(const GameContext&) = delete;
    GameContext& operator=(const GameContext&) = delete;
    virtual ~GameContext();

    // The object this machine's keys steer; none between games.
    virtual GameObject* getActivePlayer() const = 0;
    // From a level's start to its end.
    virtual bool isRunning() const = 0;
    virtual bool isTwoPlayer() const = 0;

    // None without a game (tools, and tests that make none).
    static GameContext* get();
    // The active player, or none without a game.
    static GameObject* activePlayer();

protected:
    GameContext();
};

} // namespace Lumbra
