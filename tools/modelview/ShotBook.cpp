/*
 * Stages scenes in the viewer and photographs them. A list in run pairs each file name with a
 * stage method; for each selected shot the viewer is cleared and the method gets that name. The
 * name doubles as the argument: several stages split it with field and look the parts up in the
 * tables, so renaming a file can change or break its picture. Stages place meshes, pose the
 * animated ones, aim the camera and snap last, when the scene is complete.
 */
#include "ShotBook.h"

#include "ModelViewer.h"

#include <OGRE/OgreEntity.h>

#include <map>

using Ogre::Vector3;

namespace {
// Times are kept per character because the clips differ in length: walk uses 0.25 of the player's
// 1.0 s and 0.3 of the enemy's 1.2 s, a quarter of the way through for both.
struct Moment {
    const char* animation;
    float playerTime;
    float enemyTime;
    float lift;
};

// The moment that tells each animation best: mid-stride, jump apex, the strike, lying dead.
const std::map<std::string, Moment>& moments()
{
    static const std::map<std::string, Moment> m = {
        {"bind", {"", 0.0f, 0.0f, 0.0f}},          {"idle", {"Idle", 0.6f, 0.75f, 0.0f}},
        {"walk", {"Walk", 0.25f, 0.3f, 0.0f}},     {"jump", {"Jump", 0.5f, 0.5f, 70.0f}},
        {"attack", {"Attack", 0.42f, 0.5f, 0.0f}}, {"death", {"Death", 1.8f, 1.8f, 0.0f}},
    };
    return m;
}

const std::map<std::string, std::map<std::string, float>>& lengths()
{
    // filmstrip spreads its poses over these lengths, so too small a value would drop the end of a
    // clip. Keys are capitalised clip names, unlike the lower-case ones in moments().
    static const std::map<std::string, std::map<std::string, float>> l = {
        {"player",
         {{"Idle", 2.4f}, {"Walk", 1.0f}, {"Jump", 1.0f}, {"Attack", 0.8f}, {"Death", 1.8f}}},
        {"enemy",
         {{"Idle", 3.0f}, {"Walk", 1.2f}, {"Jump", 1.0f}, {"Attack", 0.9f}, {"Death", 1.8f}}},
    };
    return l;
}

// Where each prop is shown: its height above the ground and the point the camera looks at.
struct PropSpot {
    Vector3 position;
    Vector3 scale;
    float lookHeight;
};

const std::map<std::string, PropSpot>& propSpots()
{
    // Each key becomes a shot in run and the mesh name in prop, so it must hold no '_' or '.'. The
    // cube's height is half its scale, 50 for 100 here and 30 for 60 in props; change the two
    // together.
    static const std::map<std::string, PropSpot> p = {
        {"cube", {Vector3(0, 50, 0), Vector3(100, 100, 100), 60.0f}},
        {"box", {Vector3(0, 40, 0), Vector3::UNIT_SCALE, 50.0f}},
        {"platform", {Vector3(0, 150, 0), Vector3::UNIT_SCALE, 100.0f}},
        {"health", {Vector3(0, 60, 0), Vector3::UNIT_SCALE, 60.0f}},
        {"mana", {Vector3(0, 60, 0), Vector3::UNIT_SCALE, 60.0f}},
        {"finish", {Vector3(0, 0, 0), Vector3::UNIT_SCALE, 180.0f}},
    };
    return p;
}

// Name fields are separated by '_' and end at the extension.
std::string field(const std::string& name, int index)
{
    // With "player_strip_Walk.png" and index 2, start goes 0, 7, 13, the '.' is found at 17, and
    // "Walk" is returned.
    std::size_t start = 0;
    // The name needs at least index separators, since npos + 1 is 0 and would send the search back
    // to the first field.
    for (int i = 0; i < index; ++i)
        start = name.find('_', start) + 1;
    const std::size_t end = name.find_first_of("_.", start);
    return name.substr(start, end - start);
}

std::string numbered(const char* stem, int n)
{
    return std::string(stem) + "_" + std::to_string(n) + ".mesh";
}
} // namespace

// Only a reference is kept, so the viewer must outlive the book.
ShotBook::ShotBook(ModelViewer& viewer) : viewer_(viewer) {}

std::vector<std::string> ShotBook::run(const std::string& filter)
{
    // List order is both shooting order and the order of the returned names. The filter is a
    // case-sensitive substring: "walk" picks player_walk.png but not player_strip_Walk.png.
    std::vector<Shot> shots;
    for (const char* who : {"player", "enemy"}) {
        // These words must be keys of moments(); a missing one throws only when its shot is taken.
        for (const char* what : {"bind", "idle", "walk", "jump", "attack", "death"})
            shots.push_back({std::string(who) + "_" + what + ".png", &ShotBook::character});
        for (const char* clip : {"Idle", "Walk", "Jump", "Attack", "Death"})
            shots.push_back({std::string(who) + "_strip_" + clip + ".png", &ShotBook::filmstrip});
        shots.push_back({std::string(who) + "_turnaround.png", &ShotBook::turnaround});
    }
    for (const auto& spot : propSpots())
        shots.push_back({"prop_" + spot.first + ".png", &ShotBook::prop});
    shots.push_back({"props.png", &ShotBook::props});
    shots.push_back({"wall_before.png", &ShotBook::wall});
    shots.push_back({"wall_after.png", &ShotBook::wall});
    shots.push_back({"wall_rise.png", &ShotBook::wallRise});
    shots.push_back({"wall_cutaway.png", &ShotBook::wallCutaway});
    // block has three rows of layers, so a fourth number needs a new row there first.
    for (int i = 1; i <= 3; ++i) {
        shots.push_back({"block_" + std::to_string(i) + "_near.png", &ShotBook::block});
        shots.push_back({"block_" + std::to_string(i) + "_wide.png", &ShotBook::block});
    }
    shots.push_back({"ground_strips.png", &ShotBook::groundStrips});
    shots.push_back({"lineup.png", &ShotBook::lineup});

    std::vector<std::string> taken;
    for (const Shot& shot : shots) {
        if (!filter.empty() && shot.name.find(filter) == std::string::npos)
            continue;
        // Stages only add models and some hide the ground, so without this one shot would leak
        // into the next.
        viewer_.clear();
        (this->*shot.take)(shot.name);
        taken.push_back(shot.name);
    }
    return taken;
}

void ShotBook::character(const std::string& name)
{
    const std::string who = field(name, 0);
    const Moment& m = moments().at(field(name, 1));
    Ogre::Entity* e = viewer_.place(who + ".mesh", Vector3(0, m.lift, 0));
    ModelViewer::pose(e, m.animation, who == "player" ? m.playerTime : m.enemyTime);
    // The aim ignores m.lift, so the jump shows as height in a frame shared by all poses. The
    // camera ends up at (0, 190, 800).
    viewer_.sideView(Vector3(0, 90, 0), 800.0f);
    viewer_.snap(name);
}

void ShotBook::filmstrip(const std::string& name)
{
    const std::string who = field(name, 0);
    const std::string clip = field(name, 2);
    const float length = lengths().at(who).at(clip);
    const int frames = 6;
    const float spacing = 150.0f;
    for (int i = 0; i < frames; ++i) {
        // Both ends are included: a 1.0 s walk is sampled at 0, 0.2, 0.4, 0.6, 0.8 and 1.0. The
        // divisor means frames must be at least 2.
        const float t = length * static_cast<float>(i) / static_cast<float>(frames - 1);
        // Centres the row on x = 0, from -375 to 375 in steps of 150.
        Ogre::Entity* e =
            viewer_.place(who + ".mesh", Vector3((i - (frames - 1) * 0.5f) * spacing, 0, 0));
        ModelViewer::pose(e, clip, t);
    }
    viewer_.sideView(Vector3(0, 90, 0), 950.0f);
    viewer_.snap(name);
}

void ShotBook::turnaround(const std::string& name)
{
    const std::string who = field(name, 0);
    // The loop limit and the i - 2 centring both assume five angles.
    const float yaws[] = {0, 45, 90, 180, 270};
    for (int i = 0; i < 5; ++i) {
        Ogre::Entity* e = viewer_.place(who + ".mesh", Vector3((i - 2) * 150.0f, 0, 0), yaws[i]);
        ModelViewer::pose(e, "Idle", 0.0f);
    }
    viewer_.sideView(Vector3(0, 100, 0), 950.0f);
    viewer_.snap(name);
}

void ShotBook::prop(const std::string& name)
{
    const std::string what = field(name, 1);
    const PropSpot& spot = propSpots().at(what);
    viewer_.place(what + ".mesh", spot.position, 0.0f, spot.scale);
    // The player stands to the left to give the prop a sense of scale.
    Ogre::Entity* mage = viewer_.place("player.mesh", Vector3(-260, 0, 0));
    ModelViewer::pose(mage, "Idle", 0.0f);
    viewer_.sideView(Vector3(0, spot.lookHeight, 0), 800.0f);
    viewer_.snap(name);
}

void ShotBook::props(const std::string& name)
{
    // Small props close up, three-quarter view, so their shapes can be judged.
    viewer_.place("cube.mesh", Vector3(-230, 30, 0), 20.0f, Vector3(60, 60, 60));
    viewer_.place("box.mesh", Vector3(-120, 40, 0), 20.0f);
    viewer_.place("health.mesh", Vector3(-10, 45, 0), 20.0f);
    viewer_.place("mana.mesh", Vector3(80, 45, 0), 20.0f);
    viewer_.place("platform.mesh", Vector3(250, 60, 0), 20.0f);
    // sideView would sit only 100 above its target; this camera looks down about 17 degrees,
    // falling 160 over 520.
    viewer_.look(Vector3(0, 200, 520), Vector3(0, 40, 0));
    viewer_.snap(name);
}

void ShotBook::wall(const std::string& name)
{
    // As in a level block: the wall waits 900 below the ground and rises in front of the player.
    for (float x : {-2000.0f, 0.0f, 2000.0f})
        terrain(1, 1, 1, 1, x);
    // Both wall shots place the mesh at -900, so the difference between them comes from the Rise
    // pose alone, at 0 s or 2 s.
    Ogre::Entity* w = viewer_.place("wall.mesh", Vector3(300, -900, 0));
    ModelViewer::pose(w, "Rise", field(name, 1) == "before" ? 0.0f : 2.0f);
    Ogre::Entity* mage = viewer_.place("player.mesh", Vector3(0, 0, 0));
    ModelViewer::pose(mage, "Idle", 0.5f);
    viewer_.sideView(Vector3(150, 90, 0), 1500.0f);
    viewer_.snap(name);
}

void ShotBook::wallRise(const std::string& name)
{
    viewer_.showGround(false);
    viewer_.place("foreground_1.mesh", Vector3(0, 0, 0));
    const float times[] = {0.0f, 0.5f, 0.8f, 1.2f, 2.0f};
    for (int i = 0; i < 5; ++i) {
        // Five walls at x = -720, -360, 0, 360 and 720, one for each entry in times.
        Ogre::Entity* w = viewer_.place("wall.mesh", Vector3(-720.0f + 360.0f * i, -900, 0));
        ModelViewer::pose(w, "Rise", times[i]);
    }
    viewer_.sideView(Vector3(0, 300, 0), 2000.0f);
    viewer_.snap(name);
}

void ShotBook::wallCutaway(const std::string& name)
{
    // The ground strip pushed back out of the way: the waiting wall below the ground line
    // (left) and the same wall after its rise (right).
    viewer_.showGround(false);
    // The camera looks from +z, so at z = -700 the strip lies behind the walls and cannot cover
    // their buried part.
    viewer_.place("foreground_1.mesh", Vector3(0, 0, -700));
    Ogre::Entity* waiting = viewer_.place("wall.mesh", Vector3(-250, -900, 0));
    ModelViewer::pose(waiting, "Rise", 0.0f);
    Ogre::Entity* risen = viewer_.place("wall.mesh", Vector3(250, -900, 0));
    ModelViewer::pose(risen, "Rise", 2.0f);
    viewer_.sideView(Vector3(0, -100, 0), 2600.0f);
    viewer_.snap(name);
}

void ShotBook::terrain(int ground, int background, int backdrop, int front, float x)
{
    // The foreground strip takes the place of the viewer's own ground.
    viewer_.showGround(false);
    viewer_.place(numbered("foreground", ground), Vector3(x, 0, 0));
    viewer_.place(numbered("background", background), Vector3(x, 0, -500));
    viewer_.place(numbered("backdrop", backdrop), Vector3(x, 0, -2000));
    // Zero means no front layer, as block 3 and lineup ask for; the other layers have no such
    // value and must name a mesh.
    if (front > 0)
        viewer_.place(numbered("front", front), Vector3(x, 0, 300));
}

void ShotBook::block(const std::string& name)
{
    // "block_2_wide.png" gives n = 2: layers {4, 2, 2, 2}, models standing at 120, and a camera
    // 4500 away aimed at y = 210. n indexes the tables as n - 1, so it must be 1 to 3.
    const int n = std::stoi(field(name, 1));
    const bool wide = field(name, 2) == "wide";
    // Ground, background, backdrop and front layer combinations; blocks 2 and 3 use raised ground.
    const int layers[3][4] = {{1, 1, 1, 1}, {4, 2, 2, 2}, {2, 3, 1, 0}};
    // Standing height on each block's foreground: 120 for foreground_4 and 100 for foreground_2,
    // the same values groundStrips uses.
    const float top[3] = {0.0f, 120.0f, 100.0f};
    // Neighbouring blocks on both sides show that the layers tile.
    for (float x : {-2000.0f, 0.0f, 2000.0f})
        terrain(layers[n - 1][0], layers[n - 1][1], layers[n - 1][2], layers[n - 1][3], x);
    const float y = top[n - 1];
    Ogre::Entity* mage = viewer_.place("player.mesh", Vector3(-150, y, 0));
    ModelViewer::pose(mage, "Walk", 0.25f);
    Ogre::Entity* brute = viewer_.place("enemy.mesh", Vector3(220, y, 0), 180.0f);
    ModelViewer::pose(brute, "Walk", 0.5f);
    viewer_.place("mana.mesh", Vector3(40, y + 60, 0));
    viewer_.sideView(Vector3(0, y + 90, 0), wide ? 4500.0f : 800.0f);
    viewer_.snap(name);
}

void ShotBook::groundStrips(const std::string& name)
{
    viewer_.showGround(false);
    for (int i = 0; i < 4; ++i) {
        // Strips sit at -3000, -1000, 1000 and 3000, the same 2000 spacing as the neighbouring
        // blocks elsewhere.
        const float x = -3000.0f + 2000.0f * i;
        viewer_.place(numbered("foreground", i + 1), Vector3(x, 0, 0));
        viewer_.place(numbered("backdrop", 1), Vector3(x, 0, -2000));
        // Each figure is raised to the height chosen for its strip, so the feet show whether
        // height and mesh agree.
        Ogre::Entity* mage = viewer_.place("player.mesh",
                                           Vector3(x,
                                                   i == 1       ? 100.0f
                                                       : i == 2 ? 200.0f
                                                       : i == 3 ? 120.0f
                                                                : 0.0f,
                                                   0));
        ModelViewer::pose(mage, "Idle", 0.0f);
    }
    viewer_.sideView(Vector3(0, 90, 0), 4500.0f);
    viewer_.snap(name);
}

void ShotBook::lineup(const std::string& name)
{
    for (float x : {-2000.0f, 0.0f, 2000.0f})
        terrain(1, 1, 1, 0, x);
    Ogre::Entity* mage = viewer_.place("player.mesh", Vector3(-680, 0, 0));
    ModelViewer::pose(mage, "Idle", 0.0f);
    Ogre::Entity* brute = viewer_.place("enemy.mesh", Vector3(-540, 0, 0), 180.0f);
    ModelViewer::pose(brute, "Idle", 0.0f);
    viewer_.place("cube.mesh", Vector3(-410, 50, 0), 0.0f, Vector3(100, 100, 100));
    viewer_.place("box.mesh", Vector3(-295, 40, 0));
    viewer_.place("health.mesh", Vector3(-205, 60, 0));
    viewer_.place("mana.mesh", Vector3(-135, 60, 0));
    viewer_.place("platform.mesh", Vector3(20, 170, 0));
    viewer_.place("finish.mesh", Vector3(280, 0, 0));
    // Posed at 2 s like the "after" picture, because at 0 s the wall would still be waiting below
    // the ground.
    Ogre::Entity* w = viewer_.place("wall.mesh", Vector3(580, -900, 0));
    ModelViewer::pose(w, "Rise", 2.0f);
    viewer_.sideView(Vector3(40, 90, 0), 1500.0f);
    viewer_.snap(name);
}
