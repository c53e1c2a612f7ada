#pragma once
// Singletons the script layer needs, started in a throwaway run folder whose
// content files a test writes first.
#include "tests/support/RunFolder.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include "app/Current.h"
#include "app/ScriptInterface.h"
#include "base/Config.h"
#include "core/GameObjectCollection.h"
#include "level/LevelObjectFactory.h"
#include "script/LuaManager.h"
#include "script/ObjectFactory.h"

#include <gtest/gtest.h>

#include <string>

namespace LumbraTest {

class ScriptFixture : public testing::Test {
protected:
    ~ScriptFixture() override
    {
        delete Lumbra::LuaManager::getSingletonPtr();
        delete Lumbra::Config::getSingletonPtr();
        if (factory) {
            delete factory->imp;
            delete factory;
        }
        delete Lumbra::GameObjectCollection::getSingletonPtr();
        delete Lumbra::Current::getSingletonPtr();
    }

    void writeObject(const std::string& name, const std::string& body)
    {
        run.write("objects/" + name + ".lua", body);
    }

    // Starts the script layer; returns what it printed on standard error.
    std::string start(const std::string& config = configScript())
    {
        run.write("config.lua", config);
        new Lumbra::Current();
        new Lumbra::GameObjectCollection();
        factory = new Lumbra::ObjectFactory(new Lumbra::LevelObjectFactory());
        testing::internal::CaptureStderr();
        Lumbra::ScriptInterface::install();
        new Lumbra::LuaManager();
        return testing::internal::GetCapturedStderr();
    }

    Lumbra::LevelObjectFactory& objects()
    {
        return *static_cast<Lumbra::LevelObjectFactory*>(factory->imp);
    }

    // Runs a chunk in the game's state; returns what it printed on standard output.
    std::string lua(const std::string& code)
    {
        lua_State* L = Lumbra::LuaManager::getSingleton().state;
        testing::internal::CaptureStdout();
        EXPECT_EQ(luaL_dostring(L, code.c_str()), 0)
            << (lua_isstring(L, -1) ? lua_tostring(L, -1) : "");
        lua_settop(L, 0);
        return testing::internal::GetCapturedStdout();
    }

    RunFolder run;
    Lumbra::ObjectFactory* factory = nullptr;
};

} // namespace LumbraTest
