#pragma once
#include <OGRE/OgreSingleton.h>

#include <string>

struct lua_State;

namespace Lumbra {

// Owns the game's single Lua state: registers the script interface, runs
// "config.lua" and then every content file, and reports script errors.
class LuaManager : public Ogre::Singleton<LuaManager> {
public:
    // Throws Ogre::Exception when "config.lua" cannot produce a configuration.
    LuaManager();
    virtual ~LuaManager();
    LuaManager(const LuaManager&) = delete;
    LuaManager& operator=(const LuaManager&) = delete;

    virtual void registerBindings();
    virtual void loadConfiguration();

    // Prints "status=%d, %s" for a non-zero status and pops the message.
    static int reportErrors(lua_State* state, int status);

    // Loads and runs one file; returns the status given to reportErrors (0 or 1).
    int runFile(const std::string& path);
    void runGameObjectFile(const std::string& name);

    lua_State* state = nullptr;

private:
    void loadContentDirectories();
};

} // namespace Lumbra
