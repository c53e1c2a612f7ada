/*
 * Defines the singleton's pointer, null until a manager is constructed.
 */
#include "control/ControllerManager.h"

template <>
Lumbra::ControllerManager* Ogre::Singleton<Lumbra::ControllerManager>::msSingleton = nullptr;
