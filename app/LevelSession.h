#pragma once

#include <functional>
#include <string>

namespace Lumbra {

class OgreLevel;

// One level played from start to end on this machine, as the game flow starts, watches and
// stops it.
class LevelSession {
public:
    // Alone, the second player goes. In a two-player game both stay: the host plays the first
    // and the joiner the second, and the other one is moved by the network only (no keys, no
    // body of its own).
    enum class Role { SINGLE, HOST, JOINER };

    virtual ~LevelSession() = default;

    // Ends a level still running first. False, after a line naming the level's file, when the
    // level cannot be built; nothing runs then.
    virtual bool start(const std::string& levelName, Role role = Role::SINGLE) = 0;
    virtual void stop() = 0;

    virtual bool isRunning() const = 0;
    virtual bool isTwoPlayer() const = 0;
    virtual OgreLevel* getLevel() const = 0;

    // Called with each level once it is built, before it streams its first blocks: the place
    // to listen to all of its events.
    std::function<void(OgreLevel&)> onLevelBuilt;
};

} // namespace Lumbra
