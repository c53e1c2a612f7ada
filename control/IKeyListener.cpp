/*
 * Ties a key listener's registration to its lifetime through the controller manager. The
 * implementation must be in place before a listener is constructed, since nothing here registers
 * it later.
 */
#include "control/IKeyListener.h"

#include "control/ControllerManager.h"
#include "control/IControllerManagerImp.h"

namespace Lumbra {

namespace {
IControllerManagerImp* registry()
{
    ControllerManager* manager = ControllerManager::getSingletonPtr();
    return manager ? manager->imp : nullptr;
}
} // namespace

IKeyListener::IKeyListener()
{
    if (IControllerManagerImp* imp = registry())
        imp->addKeyListener(this);
}

IKeyListener::~IKeyListener()
{
    if (IControllerManagerImp* imp = registry())
        imp->removeKeyListener(this);
}

} // namespace Lumbra
