#pragma once
#include <OGRE/OgreSingleton.h>

#include <map>
#include <string>
#include <vector>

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

    // Registers the script layer's own classes, then every folder's bindings in
    // the order they were added.
    virtual void registerBindings();

    // One folder's script classes, registered into a state. The folders above the
    // script layer add theirs before the manager is created; adding one twice
    // keeps the first place.
    using Bindings = void (*)(lua_State*);
    static void addBindings(Bindings bindings);
    virtual void loadConfiguration();

    // Prints "status=%d, %s" for a non-zero status and pops the message.
    static int reportErrors(lua_State* state, int status);

    // Loads and runs one Lua source file; returns the status given to
    // reportErrors (0 or 1). Every message printed names the file.
    int runFile(const std::string& path);
    // Compiles a Lua source file onto the stack (or its message, with a non-zero status);
    // precompiled chunks are refused.
    static int loadSource(lua_State* state, const std::string& path);
    // A message as one that names the file it came from.
    static std::string naming(const std::string& path, const std::string& message);
    void runGameObjectFile(const std::string& name);
    // Runs a content file again for the editors. A file that fails may already have replaced
    // the global named keep (its kind's table) halfway: it is put back as it was, and error
    // holds the message, with file and line.
    bool rerunFile(const std::string& path, const std::string& keep, std::string& error);
    // Puts back the global named keep as it was before the last rerunFile of that name.
    void restoreKept(const std::string& keep);

    lua_State* state = nullptr;

private:
    // One line on standard error for each key that is missing or malformed.
    void checkConfiguration();
    void loadContentDirectories();

    // The message of the last file that failed in runFile, naming the file.
    std::string lastFileError;
    // The value a global had before rerunFile, by name, as a registry reference.
    std::map<std::string, int> kept;
};

} // namespace Lumbra
