#include "app/ScriptInterface.h"

#include "app/AppBindings.h"
#include "control/ControlBindings.h"
#include "level/LevelBindings.h"
#include "network/NetworkBindings.h"
#include "network/ReplicatingNetworkComponent.h"
#include "physics/PhysicsBindings.h"
#include "physics/PhysicsComponent.h"
#include "presentation/PresentationBindings.h"
#include "script/LuaManager.h"
#include "script/LuaObjectFactoryImp.h"
#include "world/WorldBindings.h"

namespace Lumbra {

void ScriptInterface::install()
{
    // The object model's and the script layer's own classes come first by themselves.
    // The others bottom up, each after the layers its classes derive from.
    LuaManager::addBindings(&ControlBindings::registerClasses);
    LuaManager::addBindings(&PhysicsBindings::registerClasses);
    LuaManager::addBindings(&PresentationBindings::registerClasses);
    LuaManager::addBindings(&WorldBindings::registerClasses);
    LuaManager::addBindings(&LevelBindings::registerClasses);
    LuaManager::addBindings(&NetworkBindings::registerClasses);
    LuaManager::addBindings(&AppBindings::registerClasses);
    LuaObjectFactoryImp::setNetworkComponentMaker(
        [](const std::string& id) -> GameObjectComponent* {
            return new ReplicatingNetworkComponent(id);
        });
    LuaObjectFactoryImp::addBuildStep(&PhysicsComponent::meetActivePlayer);
}

} // namespace Lumbra
