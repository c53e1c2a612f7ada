// The whole script interface, registered in one step into Lua's global table.
#include "script/LuaManager.h"

#include "app/Config.h"
#include "app/Current.h"
#include "script/LuaObjectFactoryImp.h"
#include "script/ObjectFactory.h"

extern "C" {
#include <lua.h>
}
#include <luabind/luabind.hpp>

#include <cstdio>

namespace Lumbra {

namespace {
void scriptPrint(const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
}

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
    )];
}

} // namespace Lumbra
