// tarvok-scene OUTDIR: photographs the renderer components at work, from the game's camera:
// the player in each of its five animations, the enemy, and the level's wall before and after it
// rises. Prints the path of every picture it writes.

#include "tests/support/RenderStage.h"
#include "tests/support/ShowcaseScene.h"

#include "core/CharacterChangedEvent.h"
#include "core/GameObject.h"
#include "core/MovementEvent.h"
#include "presentation/CharacterAnimationComponent.h"

#include <OGRE/OgreException.h>

#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>

using Lumbra::GameObject;
using Lumbra::MovementEvent;

namespace {

constexpr double kStep = 1.0 / 60.0;

void move(GameObject* object, const std::string& type)
{
    object->raise(new MovementEvent(type), true);
}

// The player's five animations, the enemy, and the wall before, during and after its rise.
void photograph(LumbraTest::RenderStage& stage, const std::filesystem::path& folder)
{
    // Two blocks, so the wall at the first block's edge stands on the next one's ground.
    LumbraTest::ShowcaseScene scene(stage.getSceneManager(), -100.0, 2);
    scene.addPropRow();
    const double playerX = -60.0;
    const double enemyX = 150.0;
    const double wallX = 1100.0;
    GameObject* player = scene.addCharacter("player", "player.mesh", playerX, 0.0);
    GameObject* enemy = scene.addCharacter("enemy", "enemy.mesh", enemyX, 0.0);
    GameObject* wall = scene.addWall("wallRight", wallX);

    const auto play = [&scene](double seconds) {
        for (int frame = 0; frame < int(seconds / kStep + 0.5); ++frame) {
            scene.advance(kStep);
        }
    };
    const auto shoot = [&stage, &folder](const std::string& name, double cameraX) {
        stage.aimGameCamera(cameraX);
        const std::filesystem::path file = folder / name;
        stage.screenshot(file.string(), kStep);
        std::cout << file.string() << std::endl;
    };

    move(player, MovementEvent::WALK_RIGHT);
    move(enemy, MovementEvent::WALK_LEFT);
    play(0.35);
    shoot("scene.png", 0.0);
    shoot("player_walk.png", playerX);
    shoot("enemy_walk.png", enemyX);

    move(player, MovementEvent::WALK_STOP);
    play(0.6);
    shoot("player_idle.png", playerX);

    move(player, MovementEvent::JUMP_START);
    play(0.5);
    shoot("player_jump.png", playerX);
    play(0.7);

    move(player, MovementEvent::ATTACK_BEGIN);
    play(0.4);
    shoot("player_attack.png", playerX);
    play(0.6);

    player->raise(new Lumbra::CharacterChangedEvent(Lumbra::CharacterChangedEvent::DEATH), true);
    play(2.5);
    shoot("player_death.png", playerX);

    shoot("wall_before_rise.png", wallX);
    LumbraTest::ShowcaseScene::animationOf(wall)->setAnimationState("RISE", true, false, false);
    play(1.0);
    shoot("wall_rising.png", wallX);
    play(1.5);
    shoot("wall_after_rise.png", wallX);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: tarvok-scene OUTDIR" << std::endl;
        return 2;
    }
    if (!LumbraTest::RenderStage::haveDisplay()) {
        std::cout << "tarvok-scene: no X display (DISPLAY is not set); nothing rendered"
                  << std::endl;
        return 0;
    }
    try {
        std::filesystem::create_directories(argv[1]);
        LumbraTest::RenderStage::Settings settings;
        settings.width = 1024;
        settings.height = 768;
        LumbraTest::RenderStage stage(settings);
        try {
            photograph(stage, argv[1]);
        } catch (const Ogre::Exception& e) {
            throw std::runtime_error(e.getFullDescription()); // while Ogre's plug-ins are loaded
        }
    } catch (const std::exception& e) {
        std::cerr << "tarvok-scene: " << e.what() << std::endl;
        return 1;
    }
    return 0;
}
