/*
 * Puts one level block into the Ogre scene and the physics scene and keeps its node, terrain and
 * walls in step. The setters store the node, physics scene, width, position and depth range, and
 * render then reads them all, so they must be set before it runs. Terrain and objects hang under
 * the block's node in block coordinates, while the physical walls are placed in world coordinates
 * from the position held at that moment. The side walls come later, through createLeftWall and
 * createRightWall, which also raise the visual walls that render made.
 */
#include "level/OgreLevelBlock.h"

#include "base/Log.h"
#include "core/ComponentFamily.h"
#include "core/GameObject.h"
#include "core/LiveObjects.h"
#include "level/OgreLevelBlockTerrain.h"
#include "physics/PhysicsComponent.h"
#include "physics/StaticWallBodyComponent.h"
#include "presentation/CharacterAnimationComponent.h"
#include "presentation/OgreRendererComponent.h"
#include "presentation/ParticleComponent.h"
#include "script/IObjectFactoryImp.h"
#include "script/ObjectFactory.h"
#include "world/Construction.h"
#include "world/Trigger.h"

#include <OGRE/OgreSceneNode.h>

#include <cmath>
#include <string>
#include <utility>

namespace Lumbra {

namespace {

const std::string kRule(45, '-');

// Gives null when there is no factory or it has no implementation yet, so callers must test the
// result.
GameObject* buildGameObject(const std::string& name, const std::string& id)
{
    ObjectFactory* factory = ObjectFactory::getSingletonPtr();
    if (!factory || !factory->imp)
        return nullptr;
    return factory->imp->getGameObject(name, id);
}

// Takes the pointer by reference and nulls it, so a second call does nothing. A wall no longer
// registered in LiveObjects has already been deleted elsewhere and is only forgotten here.
void deleteWall(StaticWallBodyComponent*& wall)
{
    if (wall && LiveObjects::contains(wall))
        delete wall;
    wall = nullptr;
}

} // namespace

OgreLevelBlock::OgreLevelBlock(std::string id) : LevelBlock(std::move(id)) {}

OgreLevelBlock::~OgreLevelBlock()
{
    // Uses the node, so the node has to outlive the block: whoever releases both must delete the
    // block first.
    clearSceneNode();
    deleteWall(frontWall);
    deleteWall(backWall);
    deleteWall(leftWall);
    deleteWall(rightWall);
    // The visual walls are in the object list and go with the other objects.
}

void OgreLevelBlock::setTerrain(LevelBlockTerrain* newTerrain)
{
    // Without a node nothing is passed on yet; setSceneNode does it later, so terrain and node may
    // be set in either order.
    LevelBlock::setTerrain(newTerrain);
    if (sceneNode)
        passNodeToTerrain();
}

void OgreLevelBlock::passNodeToTerrain()
{
    // Hands over both pointers each time, even if one is still null, because setSceneNode and
    // setPhysicsScene each call this and the later call completes the pair. A terrain of another
    // kind is left alone.
    if (auto* renderable = dynamic_cast<OgreLevelBlockTerrain*>(terrain)) {
        renderable->setSceneNode(sceneNode);
        renderable->setPhysicsScene(physicsScene);
    }
}

void OgreLevelBlock::render()
{
    {
        Log::Line line = Log::info();
        line << "\n"
             << kRule << "\nOgreLevelBlock::render : " << id << " op " << position << "en ogre: ";
        if (sceneNode)
            line << sceneNode->getPosition();
        line << "\n" << kRule << "\n\n";
    }

    if (terrain) {
        if (auto* renderable = dynamic_cast<OgreLevelBlockTerrain*>(terrain))
            renderable->render();
        else
            Log::warning() << "OgreLevelBlock::render : the terrain " << terrain->getID() << " of "
                           << id << " is not a RenderableLevelBlockTerrain: not shown" << std::endl;
    }

    // Objects added while rendering (the walls below) attach themselves.
    const std::vector<GameObject*> listed = objects;
    // Attaching runs code of other objects, so each pointer is checked again just before use and a
    // deleted object is skipped.
    for (GameObject* object : listed)
        if (LiveObjects::contains(object))
            attach(object);

    // Half the width, rounded down by the integer division before it becomes a double. A width of
    // 1000 gives 500, which puts the visual walls at -600 and 600 in the block, 100 outside its
    // edges.
    const double h = width / 2;
    // The depth walls exist only after limitZRange; a block without them renders unbounded in
    // depth. They span the block's full width, centred on its x.
    if (backWall) {
        backWall->setWallSize(width, 5000.0, 1.0);
        backWall->setWallPosition(DVector3(position.x, position.y, zBack));
        backWall->createInScene(physicsScene);
    }
    if (frontWall) {
        frontWall->setWallSize(width, 5000.0, 1.0);
        frontWall->setWallPosition(DVector3(position.x, position.y, zFront));
        frontWall->createInScene(physicsScene);
    }
    leftWallObject = makeWallObject(id + "wallLeft", -100.0 - h);
    rightWallObject = makeWallObject(id + "wallRight", h + 100.0);
}

GameObject* OgreLevelBlock::makeWallObject(const std::string& wallID, double x)
{
    GameObject* wall = buildGameObject("wall", wallID);
    if (!wall) {
        Log::warning() << "OgreLevelBlock::render : " << id
                       << ": no game object \"wall\" (its content file is missing or broken): the "
                          "block's walls are not shown"
                       << std::endl;
        return nullptr;
    }
    // Attached like any other object, which also puts it in the object list, so the block's object
    // cleanup covers it and the returned pointer is only a reference.
    attachObject(this, wall);
    wall->changePosition(x, -900.0, 0.0);
    return wall;
}

void OgreLevelBlock::attach(GameObject* object)
{
    // Constructions and triggers build their own parts from the node and the physics scene, so
    // they return early; falling through would attach their components a second time.
    if (auto* construction = dynamic_cast<Construction*>(object)) {
        construction->build(sceneNode, physicsScene);
        return;
    }
    if (auto* trigger = dynamic_cast<Trigger*>(object)) {
        trigger->build(sceneNode, physicsScene);
        return;
    }
    // Every other kind, characters included, hangs its parts under the block's node.
    if (auto* renderer =
            dynamic_cast<OgreRendererComponent*>(object->getComponent(ComponentFamily::RENDERER)))
        renderer->attachUnderNode(sceneNode);
    if (auto* particles =
            dynamic_cast<ParticleComponent*>(object->getComponent(ComponentFamily::PARTICLE)))
        particles->attachToNode(sceneNode);
    if (auto* body =
            dynamic_cast<PhysicsComponent*>(object->getComponent(ComponentFamily::PHYSICS)))
        body->createInScene(physicsScene);
}

void OgreLevelBlock::attachObject(OgreLevelBlock* block, GameObject* object)
{
    if (!block || !object)
        return;
    // Listed before it is attached, so the block already holds the object when its parts enter the
    // scenes.
    block->addObject(object);
    block->attach(object);
}

void OgreLevelBlock::clearSceneNode()
{
    // Detaches only what hangs on this node itself; child nodes and their contents stay, and the
    // pointer is kept.
    if (sceneNode)
        sceneNode->detachAllObjects();
}

void OgreLevelBlock::setSceneNode(Ogre::SceneNode* node)
{
    sceneNode = node;
    // Applies a position set before the node existed, which moved could only store.
    placeNode();
    if (terrain)
        passNodeToTerrain();
}

void OgreLevelBlock::setPhysicsScene(BulletScene* scene)
{
    physicsScene = scene;
    if (terrain)
        passNodeToTerrain();
}

Ogre::SceneNode* OgreLevelBlock::getSceneNode() const
{
    return sceneNode;
}

void OgreLevelBlock::setWidth(int value)
{
    // Only stored: walls already made keep their size and place until they are made again.
    width = value;
}

void OgreLevelBlock::setXPosition(int x)
{
    position.x = x;
    moved("OgreLevelBlock::setXPosition : ");
}

void OgreLevelBlock::setYPosition(int y)
{
    position.y = y;
    moved("OgreLevelBlock::setYPosition : ");
}

void OgreLevelBlock::moved(const char* operation)
{
    Log::info() << operation << id << " op " << position << std::endl;
    placeNode();
}

void OgreLevelBlock::placeNode()
{
    if (sceneNode)
        sceneNode->setPosition(Ogre::Real(position.x), Ogre::Real(position.y),
                               Ogre::Real(position.z));
}

void OgreLevelBlock::limitZRange(int back, int front)
{
    // Called again, the newer range wins and the earlier walls go.
    deleteWall(frontWall);
    deleteWall(backWall);
    // Created here without size or place; render gives them both from the stored range and the
    // block's width and position.
    frontWall = new StaticWallBodyComponent(id + "_wallfront");
    zBack = back;
    backWall = new StaticWallBodyComponent(id + "_wallback");
    zFront = front;
}

void OgreLevelBlock::setSpawnPointLeft(double x, double y, double z)
{
    spawnPointLeft = DVector3(x, y, z);
}

void OgreLevelBlock::setSpawnPointRight(double x, double y, double z)
{
    spawnPointRight = DVector3(x, y, z);
}

DVector3 OgreLevelBlock::getSpawnPointLeft() const
{
    return spawnPointLeft;
}

DVector3 OgreLevelBlock::getSpawnPointRight() const
{
    return spawnPointRight;
}

DVector3 OgreLevelBlock::getPosition() const
{
    return position;
}

StaticWallBodyComponent* OgreLevelBlock::makeSideWall(const char* suffix, double x)
{
    auto* wall = new StaticWallBodyComponent(id + suffix);
    // The depth is the sum of both distances from zero: a range of -200 to 200 gives 400, centred
    // on the block's z.
    wall->setWallSize(10.0, 5000.0, std::abs(zBack) + std::abs(zFront));
    wall->setWallPosition(DVector3(x, position.y, position.z));
    wall->createInScene(physicsScene);
    return wall;
}

void OgreLevelBlock::createLeftWall()
{
    // The block's position is its centre, so the left edge lies half a width before it.
    const int h = width / 2;
    // Replaces an earlier wall, so repeated calls leave one body at this edge.
    deleteWall(leftWall);
    leftWall = makeSideWall("_wallleft", position.x - h);
    raise(leftWallObject);
}

void OgreLevelBlock::createRightWall()
{
    // Subtracting the rounded half from the full width keeps the walls exactly one width apart.
    // For width 1001 at x 0, h is 500: the left wall stands at -500 and the right one at 501.
    const int h = width / 2;
    deleteWall(rightWall);
    rightWall = makeSideWall("_wallright", position.x + width - h);
    raise(rightWallObject);
}

void OgreLevelBlock::raise(GameObject* wallObject)
{
    // There is no visual wall before render or when its object could not be built; the physical
    // wall stands regardless.
    if (!wallObject || !LiveObjects::contains(wallObject))
        return;
    auto* renderer = dynamic_cast<CharacterAnimationComponent*>(
        wallObject->getComponent(ComponentFamily::RENDERER));
    if (!renderer) {
        Log::warning() << "OgreLevelBlock : the wall " << wallObject->getID()
                       << " has no animated renderer: it cannot rise" << std::endl;
        return;
    }
    renderer->setAnimationState("RISE", true, false, false);
}

} // namespace Lumbra
