#pragma once
#include <string>

namespace Lumbra {

class GameObject;

// Builds content objects by content name and identifier; the caller owns the result.
class IObjectFactoryImp {
public:
    virtual ~IObjectFactoryImp() = default;
    virtual GameObject* getGameObject(const std::string& name, const std::string& id) = 0;
};

} // namespace Lumbra
