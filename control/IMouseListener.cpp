/*
 * Ties a mouse listener's registration to its lifetime through the controller manager. Without a
 * manager or an implementation, construction and destruction simply leave the registry alone.
 */
#include "control/IMouseListener.h"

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

IMouseListener::IMouseListener()
{
    if (IControllerManagerImp* imp = registry())
        imp->addMouseListener(this);
}

IMouseListener::~IMouseListener()
{
    if (IControllerManagerImp* imp = registry())
        imp->removeMouseListener(this);
}

} // namespace Lumbra
