#include "app/ScriptInterface.h"

#include "app/AppBindings.h"
#include "control/ControlBindings.h"
#include "core/GameContext.h"
#include "core/GameObject.h"
#include "gestures/GesturesBindings.h"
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
    LuaManager::addBindings(&GesturesBindings::registerClasses);
    LuaManager::addBindings(&NetworkBindings::registerClasses);
    LuaManager::addBindings(&AppBindings::registerClasses);
    // Added after make: it takes the place of one the content file may have added itself.
    LuaObjectFactoryImp::addBuildStep([](GameObject* built) {
        GameContext* game = GameContext::get();
        if (game && game->isTwoPlayer())
            built->addGOC(new ReplicatingNetworkComponent(built->getID() + "network"));
    });
    LuaObjectFactoryImp::addBuildStep(&PhysicsComponent::meetActivePlayer);
}

} // namespace Lumbra
