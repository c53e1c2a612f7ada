#pragma once
#include "script/IObjectFactoryImp.h"

#include <luabind/object_fwd.hpp>

#include <string>
#include <vector>

namespace Lumbra {

// Builds content by calling the "make" function of the content file's Lua table. It makes game
// objects itself; the layers above add the kinds they know (levels, blocks, terrains) in a
// class of their own, and what every built game object needs as a build step.
class LuaObjectFactoryImp : public IObjectFactoryImp {
public:
    GameObject* getGameObject(const std::string& name, const std::string& id) override;

    virtual void addGameObjectName(const std::string& name) { gameObjectNames.push_back(name); }
    virtual void addLevelBlockTerrainName(const std::string& name)
    {
        levelBlockTerrainNames.push_back(name);
    }
    virtual void addLevelBlockName(const std::string& name) { levelBlockNames.push_back(name); }
    virtual void addLevelName(const std::string& name) { levelNames.push_back(name); }

    const std::vector<std::string>& getGameObjectNames() const { return gameObjectNames; }
    const std::vector<std::string>& getLevelBlockTerrainNames() const
    {
        return levelBlockTerrainNames;
    }
    const std::vector<std::string>& getLevelBlockNames() const { return levelBlockNames; }
    const std::vector<std::string>& getLevelNames() const { return levelNames; }

    // Run on every game object built, after its make and in the order added: the layers above
    // give it what the factory cannot know (its network component in a two-player game, the
    // active player hearing of its collisions). Each step is added once.
    using BuildStep = void (*)(GameObject* built);
    static void addBuildStep(BuildStep step);

    // What a make returned as the requested class, for request; throws luabind::cast_failed
    // for a value of another class.
    using Cast = void* (*)(const luabind::object& value);

protected:
    static bool listed(const std::vector<std::string>& names, const std::string& name);
    std::string contentFile(const char* directoryKey, const char* extensionKey,
                            const std::string& name) const;
    // One build through a content file's make; gameObject tells which kind of name it is, and
    // the result is what cast made of the make's value.
    void* request(const std::string& name, const std::string& fullId, const char* className,
                  const std::string& file, bool gameObject, Cast cast);

private:
    void registerBuilt(GameObject* o);
    std::string gameObjectFile(const std::string& name) const;
    // Ends the outermost request; a failed one deletes what its nested requests built.
    void dropBuiltInRequest(bool failed);

    std::vector<std::string> gameObjectNames;
    std::vector<std::string> levelBlockTerrainNames;
    std::vector<std::string> levelBlockNames;
    std::vector<std::string> levelNames;

    // The game object names whose make is running, outermost first, how many terrain, block
    // and level makes are running, and the objects that nested requests built during the
    // outermost one.
    std::vector<std::string> building;
    int buildingOther = 0;
    std::vector<GameObject*> builtInRequest;
};

} // namespace Lumbra
