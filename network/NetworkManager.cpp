#include "network/NetworkManager.h"

template <>
Lumbra::NetworkManager* Ogre::Singleton<Lumbra::NetworkManager>::msSingleton = nullptr;
