#pragma once

#include <string>

namespace Lumbra {

class Terrain;

// The landscape of a level block in up to four layers. Owns its layers, so a block that goes
// takes its ground's entities and bodies with it.
class LevelBlockTerrain {
public:
    explicit LevelBlockTerrain(std::string id);
    virtual ~LevelBlockTerrain();
    LevelBlockTerrain(const LevelBlockTerrain&) = delete;
    LevelBlockTerrain& operator=(const LevelBlockTerrain&) = delete;

    virtual std::string getID() const;

    // Each takes ownership; a layer set earlier in that slot is deleted.
    void setBackgroundImage(Terrain* layer);
    void setBackground(Terrain* layer);
    void setForeground(Terrain* layer);
    void setFront(Terrain* layer);

    Terrain* getBackgroundImage() const { return backgroundImage; }
    Terrain* getBackground() const { return background; }
    Terrain* getForeground() const { return foreground; }
    Terrain* getFront() const { return front; }

protected:
    std::string id;
    Terrain* backgroundImage = nullptr;
    Terrain* background = nullptr;
    Terrain* foreground = nullptr;
    Terrain* front = nullptr;

private:
    void replace(Terrain*& slot, Terrain* layer);
};

} // namespace Lumbra
