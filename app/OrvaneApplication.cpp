#include "app/OrvaneApplication.h"

#include "app/DemoRun.h"

#include <OGRE/OgreLight.h>
#include <OGRE/OgreRenderWindow.h>
#include <OGRE/OgreSceneManager.h>
#include <OGRE/OgreSceneNode.h>
#include <OGRE/OgreViewport.h>

namespace Orvane {

Application::~Application()
{
    delete demo;
    demo = nullptr;
}

void Application::createScene()
{
    // The game's sound table and background music are registered here once sound exists.

    // Daylight until the sky and its light exist: a soft fill and a low sun from the front left.
    sceneManager->setAmbientLight(Ogre::ColourValue(0.45f, 0.45f, 0.5f));
    Ogre::Light* sun = sceneManager->createLight("Sun");
    sun->setType(Ogre::Light::LT_DIRECTIONAL);
    sun->setDiffuseColour(Ogre::ColourValue(0.85f, 0.82f, 0.75f));
    sun->setSpecularColour(Ogre::ColourValue::Black);
    Ogre::SceneNode* sunNode = sceneManager->getRootSceneNode()->createChildSceneNode("SunNode");
    sunNode->setDirection(Ogre::Vector3(0.35f, -0.7f, -0.6f).normalisedCopy(),
                          Ogre::Node::TS_WORLD);
    sunNode->attachObject(sun);
    if (window && window->getNumViewports() > 0)
        window->getViewport(0)->setBackgroundColour(Ogre::ColourValue(0.55f, 0.7f, 0.9f));

    demo = new DemoRun("level1", sceneManager, physicsScene,
                       sceneManager->getSceneNode("PlayerCamNode"));
}

void Application::createUserInterface()
{
    Lumbra::BasicApplication::createUserInterface();
    // The menu pages and their callbacks are registered here once the HTML interface exists.
}

} // namespace Orvane
