#pragma once

#include "world/Construction.h"

#include <string>
#include <vector>

namespace Lumbra {

// A construction of boxes described by a configuration file: every section whose name contains
// "Block" gives one box of the mesh, scaled by Width, Height and Depth, turned by Yaw, Pitch and
// Roll (degrees) and placed at the cube's position plus XOffset, YOffset and ZOffset.
// The boxes are owned by the cube and not listed in the object collection.
class Cube : public Construction {
public:
    Cube(std::string id, std::string configFile);
    ~Cube() override;

    virtual void setMesh(const std::string& mesh);
    std::string getMesh() const { return mesh; }
    std::string getConfigFile() const { return configFile; }
    const std::vector<GameObject*>& getBlocks() const { return blocks; }

    // Building again replaces the boxes of the earlier build. A file that cannot be read gives
    // one line on standard error and no boxes.
    void build(Ogre::SceneNode* node, BulletScene* physicsScene) override;

private:
    void deleteBlocks();

    std::string configFile;
    std::string mesh = "cube.mesh";
    std::vector<GameObject*> blocks;
};

} // namespace Lumbra
