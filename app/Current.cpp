/*
 * Defines the storage for Current's singleton pointer and finds the active player through the
 * level, null without one.
 */
#include "app/Current.h"

#include "level/Level.h"

template <>
Lumbra::Current* Ogre::Singleton<Lumbra::Current>::msSingleton = nullptr;

namespace Lumbra {

GameObject* Current::getActivePlayer() const
{
    return level ? level->getActivePlayer() : nullptr;
}

Current* getCurrent()
{
    return Current::getSingletonPtr();
}

} // namespace Lumbra
