#pragma once

#include <string>
#include <vector>

class ModelViewer;

// The fixed list of photographs a reviewer looks at: every model, every animation at a telling
// moment, animation filmstrips, the wall rising and whole level blocks at the game's distances.
class ShotBook {
public:
    explicit ShotBook(ModelViewer& viewer);

    // Takes every shot whose name contains the filter (all when empty); returns the file names.
    std::vector<std::string> run(const std::string& filter);

private:
    using Take = void (ShotBook::*)(const std::string& name);
    struct Shot {
        std::string name;
        Take take;
    };

    void character(const std::string& name);
    void filmstrip(const std::string& name);
    void turnaround(const std::string& name);
    void prop(const std::string& name);
    void props(const std::string& name);
    void wall(const std::string& name);
    void wallRise(const std::string& name);
    void wallCutaway(const std::string& name);
    void block(const std::string& name);
    void groundStrips(const std::string& name);
    void lineup(const std::string& name);

    // A level block's four terrain layers placed where the game puts them.
    void terrain(int ground, int background, int backdrop, int front, float x = 0.0f);

    ModelViewer& viewer_;
};
