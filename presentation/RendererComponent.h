#pragma once

#include "core/GameObjectComponent.h"

#include <string>

namespace Lumbra {

// What every renderer has, whatever draws it: the name of the mesh to show. All renderers are
// stored under the family "Lumbra::RendererComponent".
class RendererComponent : public GameObjectComponent {
public:
    explicit RendererComponent(std::string id);
    ~RendererComponent() override;

    std::string getFamily() const override;

    virtual std::string getMesh() const;
    virtual void setMesh(const std::string& mesh);

private:
    std::string mesh;
};

} // namespace Lumbra
