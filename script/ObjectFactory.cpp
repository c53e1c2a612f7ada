/*
 * Defines the instance pointer of Ogre's singleton base, null until construction.
 */
#include "script/ObjectFactory.h"

template <>
Lumbra::ObjectFactory* Ogre::Singleton<Lumbra::ObjectFactory>::msSingleton = nullptr;
