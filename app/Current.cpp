#include "app/Current.h"

template <>
Lumbra::Current* Ogre::Singleton<Lumbra::Current>::msSingleton = nullptr;

namespace Lumbra {

Current* getCurrent()
{
    return Current::getSingletonPtr();
}

} // namespace Lumbra
