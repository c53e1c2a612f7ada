#include "app/ScriptInterface.h"

#include "presentation/PresentationBindings.h"
#include "script/LuaManager.h"

namespace Lumbra {

void ScriptInterface::install()
{
    // The script layer's own classes come first by themselves.
    LuaManager::addBindings(&PresentationBindings::registerClasses);
}

} // namespace Lumbra
