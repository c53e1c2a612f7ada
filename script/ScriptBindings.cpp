// The whole script interface, registered in one step into Lua's global table.
#include "script/LuaManager.h"

#include "app/Config.h"
#include "app/Current.h"
#include "core/GameObject.h"
#include "presentation/CharacterAnimationComponent.h"
#include "presentation/OgreRendererComponent.h"
#include "core/GameObjectComponent.h"
#include "script/LuaObjectFactoryImp.h"
#include "script/LuaScriptComponent.h"
#include "script/ObjectFactory.h"
#include "script/OgreFrameUpdateComponent.h"

extern "C" {
#include <lua.h>
}
#include <luabind/adopt_policy.hpp>
#include <luabind/luabind.hpp>

#include <cstdio>

namespace Lumbra {

namespace {
// One text per call and a line end; other values are written as Lua's tostring
// would, so a stray number or nil in a content file still prints.
void scriptPrint(const luabind::object& value)
{
    lua_State* L = value.interpreter();
    std::string text;
    if (L) {
        lua_getglobal(L, "tostring");
        value.push(L);
        if (lua_pcall(L, 1, 1, 0) == 0 && lua_isstring(L, -1))
            text = lua_tostring(L, -1);
        lua_pop(L, 1);
    } else {
        text = "nil";
    }
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Members declared on a base class the script interface does not expose.
void rendererSetMesh(OgreRendererComponent& renderer, const std::string& mesh) { renderer.setMesh(mesh); }

LuaObjectFactoryImp* getObjectFactory()
{
    ObjectFactory* factory = ObjectFactory::getSingletonPtr();
    return factory ? dynamic_cast<LuaObjectFactoryImp*>(factory->imp) : nullptr;
}
} // namespace

void LuaManager::registerBindings()
{
    using namespace luabind;
    module(state)[(
        def("print", &scriptPrint),
        def("getConfig", &getConfig),
        def("getCurrent", &getCurrent),
        def("getObjectFactory", &getObjectFactory),
        class_<Config>("Config")
            .def("define", &Config::define)
            .def("get", &Config::get),
        class_<Current>("Current"),
        class_<LuaObjectFactoryImp>("LuaObjectFactoryImp")
            .def("getGameObject", &LuaObjectFactoryImp::getGameObject),
        // Objects made by scripts are handed to the engine, which owns them from then on.
        class_<GameObject>("GameObject")
            .def(constructor<std::string>())
            .def("changePosition", &GameObject::changePosition)
            .def("addGOC", &GameObject::addGOC, adopt(_2))
            .def("getID", &GameObject::getID),
        class_<GameObjectComponent>("GameObjectComponent"),
        class_<LuaScriptComponent, GameObjectComponent>("LuaScriptComponent")
            .def(constructor<const std::string&>())
            .def("addLuaEventListener", &LuaScriptComponent::addLuaEventListener),
        class_<OgreFrameUpdateComponent, GameObjectComponent>("FrameUpdateComponent")
            .def(constructor<const std::string&>()),
        class_<OgreRendererComponent, GameObjectComponent>("RendererComponent")
            .def(constructor<std::string>())
            .def("setMesh", &rendererSetMesh)
            .def("setScale", &OgreRendererComponent::setScale),
        class_<CharacterAnimationComponent, OgreRendererComponent>("CharacterAnimationComponent")
            .def(constructor<std::string>())
            .def("setFaceRightYaw", &CharacterAnimationComponent::setFaceRightYaw)
            .def("defineAnimationState", &CharacterAnimationComponent::defineAnimationState)
            .def("getAnimationStateString", &CharacterAnimationComponent::getAnimationStateString)
    )];
}

} // namespace Lumbra
