// tarvok-scene OUTDIR: photographs the renderer components at work, from the game's camera:
// the player in each of its five animations, the enemy, and the level's wall before and after it
// rises; then the game's content files built through the object factory with their bodies: crates
// falling on the ground, pickups, the stairs and the gate. Prints the path of every picture.

#include "tests/support/RenderStage.h"
#include "tests/support/ShowcaseScene.h"

#include "app/Current.h"
#include "app/ScriptInterface.h"
#include "base/Config.h"
#include "core/CharacterChangedEvent.h"
#include "core/ComponentFamily.h"
#include "core/GameObject.h"
#include "core/GameObjectCollection.h"
#include "core/MovementEvent.h"
#include "level/LevelObjectFactory.h"
#include "physics/BulletScene.h"
#include "physics/PhysicsComponent.h"
#include "presentation/CharacterAnimationComponent.h"
#include "presentation/OgreRendererComponent.h"
#include "script/LuaManager.h"
#include "script/LuaObjectFactoryImp.h"
#include "script/ObjectFactory.h"
#include "world/Cube.h"
#include "world/Terrain.h"
#include "world/Trigger.h"

#include <OGRE/OgreResourceGroupManager.h>
#include <OGRE/OgreSceneManager.h>

#include <OGRE/OgreException.h>

#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>

using Lumbra::GameObject;
using Lumbra::MovementEvent;

namespace {

// Fixed step for events, physics and frames, so that the pictures show the same moments however
// slowly they are rendered.
constexpr double kStep = 1.0 / 60.0;

// Raises a movement event on the object. The event is allocated here and not deleted here, so
// callers have nothing to free.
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
    // Each position is used twice, to place the object and later to aim the camera at it, so
    // moving an object moves its close-ups too.
    const double playerX = -60.0;
    const double enemyX = 150.0;
    const double wallX = 1100.0;
    GameObject* player = scene.addCharacter("player", "player.mesh", playerX, 0.0);
    GameObject* enemy = scene.addCharacter("enemy", "enemy.mesh", enemyX, 0.0);
    GameObject* wall = scene.addWall("wallRight", wallX);

    // Advances the scene without rendering it. Adding 0.5 rounds to the nearest whole frame: 0.35
    // s is 21 steps, which plain truncation could turn into 20 if the division came out slightly
    // low.
    const auto play = [&scene](double seconds) {
        for (int frame = 0; frame < int(seconds / kStep + 0.5); ++frame) {
            scene.advance(kStep);
        }
    };
    // The camera is aimed before the picture is taken, and the path is printed only after
    // screenshot has returned.
    const auto shoot = [&stage, &folder](const std::string& name, double cameraX) {
        stage.aimGameCamera(cameraX);
        const std::filesystem::path file = folder / name;
        stage.screenshot(file.string(), kStep);
        std::cout << file.string() << std::endl;
    };

    move(player, MovementEvent::WALK_RIGHT);
    move(enemy, MovementEvent::WALK_LEFT);
    play(0.35);
    // The scene is not advanced between these three pictures, so the wide view and both close-ups
    // belong to the same moment of the walk.
    shoot("scene.png", 0.0);
    shoot("player_walk.png", playerX);
    shoot("enemy_walk.png", enemyX);

    move(player, MovementEvent::WALK_STOP);
    play(0.6);
    shoot("player_idle.png", playerX);

    move(player, MovementEvent::JUMP_START);
    play(0.5);
    shoot("player_jump.png", playerX);
    // The jump runs on after its picture, 1.2 s in all, before the attack is raised. The attack
    // likewise gets 1.0 s before the death event.
    play(0.7);

    move(player, MovementEvent::ATTACK_BEGIN);
    play(0.4);
    shoot("player_attack.png", playerX);
    play(0.6);

    // Death is the player's last event, because every earlier picture of the player needs it
    // walking, standing, jumping or attacking.
    player->raise(new Lumbra::CharacterChangedEvent(Lumbra::CharacterChangedEvent::DEATH), true);
    play(2.5);
    shoot("player_death.png", playerX);

    shoot("wall_before_rise.png", wallX);
    // The wall's animation is started directly on its component, not by an event. The picture
    // before the rise has to be taken ahead of this call.
    LumbraTest::ShowcaseScene::animationOf(wall)->setAnimationState("RISE", true, false, false);
    play(1.0);
    shoot("wall_rising.png", wallX);
    play(1.5);
    shoot("wall_after_rise.png", wallX);
}

// The game's content as a level block will place it: objects built by the factory from the
// content files in the run folder, renderers attached, bodies made, the physics stepped with
// the frames.
void photographPhysics(LumbraTest::RenderStage& stage, const std::filesystem::path& folder)
{
    // The run folder is the working directory only while the factory and the scripts are set up.
    // It is restored before any picture is written, because a relative OUTDIR counts from where
    // the program was started.
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(TARVOK_RUN_DIR);
    // The objects whose pointers are dropped here are singletons, fetched again through
    // getSingletonPtr and deleted at the end of the function.
    new Lumbra::Current();
    new Lumbra::GameObjectCollection();
    auto* factory = new Lumbra::ObjectFactory(new Lumbra::LevelObjectFactory());
    Lumbra::ScriptInterface::install();
    new Lumbra::LuaManager();
    std::filesystem::current_path(previous);
    {
        Ogre::SceneManager* scene = stage.getSceneManager();
        // Declared before the list of objects, inside a block of its own: the objects go first,
        // then the physics scene, and only then the singletons below.
        Lumbra::BulletScene physics("showcase", scene, true, false);
        physics.setGravity(Ogre::Vector3(0, -980, 0));
        std::vector<std::unique_ptr<GameObject>> objects;
        // Takes ownership of the object before doing anything else with it, so a later exception
        // still frees it. The position is set before the renderer is attached and the body made,
        // so both start in the right place. An object without a renderer or a body simply skips
        // that step; a null object stops the program with an error.
        const auto place = [&](GameObject* object, double x, double y) {
            if (!object)
                throw std::runtime_error("a content file built nothing");
            objects.emplace_back(object);
            object->changePosition(x, y, 0);
            if (auto* look = dynamic_cast<Lumbra::OgreRendererComponent*>(
                    object->getComponent(Lumbra::ComponentFamily::RENDERER)))
                look->attachToScene(scene);
            if (auto* body = dynamic_cast<Lumbra::PhysicsComponent*>(
                    object->getComponent(Lumbra::ComponentFamily::PHYSICS)))
                body->createInScene(&physics);
        };
        // Where the game finds construction descriptions (its resources.cfg says the same).
        Ogre::ResourceGroupManager::getSingleton().addResourceLocation(
            std::string(TARVOK_RUN_DIR) + "/media/constructions", "FileSystem", "General");
        // The cast is unchecked, so it depends on the implementation given to the factory above
        // being a LuaObjectFactoryImp.
        auto& content = *static_cast<Lumbra::LuaObjectFactoryImp*>(factory->imp);
        place(new Lumbra::Terrain("ground", "foreground_1.mesh", Lumbra::Terrain::FOREGROUND, 1, 1,
                                  1),
              0, 0);
        place(content.getGameObject("player", "showcase"), -300, 0);
        // The crates start at different heights, so they come down one after another.
        place(content.getGameObject("crate", "showcase_1"), -60, 250);
        place(content.getGameObject("crate", "showcase_2"), -30, 400);
        place(content.getGameObject("crate", "showcase_3"), -80, 560);
        place(content.getGameObject("healthpickup", "showcase"), 120, 60);
        place(content.getGameObject("manapickup", "showcase"), 200, 60);
        place(content.getGameObject("harmpickup", "showcase"), 280, 60);
        GameObject* stairs = content.getGameObject("stairs", "showcase");
        place(stairs, 420, 0);
        // The stairs, and the gate below, need a build call besides place. It comes second because
        // place has by then rejected a null pointer and set the position.
        if (auto* cube = dynamic_cast<Lumbra::Cube*>(stairs))
            cube->build(scene->getRootSceneNode(), &physics);
        GameObject* gate = content.getGameObject("gate", "showcase");
        place(gate, -60, 150);
        if (auto* trigger = dynamic_cast<Lumbra::Trigger*>(gate))
            trigger->build(scene->getRootSceneNode(), &physics);

        // Physics and rendering advance in pairs by the same step, unlike in photograph, where
        // only the scene's events advance between pictures.
        const auto shoot = [&](const std::string& name, double seconds) {
            for (int frame = 0; frame < int(seconds / kStep + 0.5); ++frame) {
                physics.simulate(kStep);
                stage.renderFrame(kStep);
            }
            stage.aimGameCamera(100.0);
            const std::filesystem::path file = folder / name;
            stage.screenshot(file.string(), kStep);
            std::cout << file.string() << std::endl;
        };
        // 15 steps. Free fall at 980 units per second squared covers about 31 units in 0.25 s, so
        // a crate from 250 is still near 219.
        shoot("physics_falling.png", 0.25);
        // Free fall from 560 units takes about 1.1 s, which leaves the rest of the 3 s for the
        // crates to come to rest.
        shoot("physics_settled.png", 3.0);
        // Frees the objects while the physics scene holding their bodies still exists.
        objects.clear();
    }
    delete Lumbra::LuaManager::getSingletonPtr();
    // Deleted separately and before the factory, since the pointer is read from the factory.
    delete factory->imp;
    delete factory;
    delete Lumbra::GameObjectCollection::getSingletonPtr();
    delete Lumbra::Config::getSingletonPtr();
    delete Lumbra::Current::getSingletonPtr();
}

} // namespace

int main(int argc, char** argv)
{
    // Wrong usage exits with 2 and a failure with 1; a missing display counts as success.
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
        // Creates missing parent folders too and accepts an existing one. Inside the try, so a
        // failure is reported like the others.
        std::filesystem::create_directories(argv[1]);
        LumbraTest::RenderStage::Settings settings;
        settings.width = 1024;
        settings.height = 768;
        LumbraTest::RenderStage stage(settings);
        try {
            // The first scene is local to photograph and gone when it returns, so the second
            // sequence starts on the same stage without its characters.
            photograph(stage, argv[1]);
            photographPhysics(stage, argv[1]);
        } catch (const Ogre::Exception& e) {
            throw std::runtime_error(e.getFullDescription()); // while Ogre's plug-ins are loaded
        }
    } catch (const std::exception& e) {
        std::cerr << "tarvok-scene: " << e.what() << std::endl;
        return 1;
    }
    return 0;
}
