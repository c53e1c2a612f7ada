#include "app/ScriptInterface.h"

#include "app/AppBindings.h"
#include "control/ControlBindings.h"
#include "level/LevelBindings.h"
#include "network/NetworkBindings.h"
#include "network/RaknetNetworkComponent.h"
#include "physics/PhysicsBindings.h"
#include "presentation/PresentationBindings.h"
#include "script/LuaManager.h"
#include "script/LuaObjectFactoryImp.h"

namespace Lumbra {

void ScriptInterface::install()
{
    // The object model's and the script layer's own classes come first by themselves.
    LuaManager::addBindings(&PresentationBindings::registerClasses);
    LuaManager::addBindings(&PhysicsBindings::registerClasses);
    LuaManager::addBindings(&LevelBindings::registerClasses);
    LuaManager::addBindings(&ControlBindings::registerClasses);
    LuaManager::addBindings(&NetworkBindings::registerClasses);
    LuaManager::addBindings(&AppBindings::registerClasses);
    LuaObjectFactoryImp::setNetworkComponentMaker(
        [](const std::string& id) -> GameObjectComponent* {
            return new RaknetNetworkComponent(id);
        });
}

} // namespace Lumbra
