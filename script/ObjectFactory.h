#pragma once
#include <OGRE/OgreSingleton.h>

namespace Lumbra {

class IObjectFactoryImp;

// Singleton front of the content factory; does not own its implementation.
class ObjectFactory : public Ogre::Singleton<ObjectFactory> {
public:
    explicit ObjectFactory(IObjectFactoryImp* imp = nullptr) : imp(imp) {}
    virtual ~ObjectFactory() = default;

    IObjectFactoryImp* imp;
};

} // namespace Lumbra
