#pragma once

#include "presentation/SkyClock.h"

#include <OGRE/OgreColourValue.h>
#include <OGRE/OgreFrameListener.h>
#include <OGRE/OgreRenderTargetListener.h>
#include <OGRE/OgreVector.h>

#include <string>

namespace Ogre {
class Light;
class ManualObject;
class Root;
class SceneManager;
class SceneNode;
} // namespace Ogre

namespace Lumbra {

// The scene's sky and light, driven by its own clock: a dome coloured for the time of day drawn
// behind everything, a sun and a moon disc on it, a directional sun light ("Sun") that crosses
// the sky from -x (rising at 6:00) over +z to +x (setting at 18:00), a directional moon light
// ("Moon") opposite it that keeps the night readable, and, when managed, the scene's ambient light
// (never below the minimum) and fog colour.
//
// Registered as a frame listener of the root it advances its clock before every frame; registered
// as a listener of a render target it centres the dome on each viewport's camera. One sky per
// scene manager; shut it down (or destroy it) before the scene manager and the root go. Scene
// objects of the sky that someone else destroyed (a cleared scene) are left alone.
class SkySystem : public Ogre::FrameListener, public Ogre::RenderTargetListener {
public:
    SkySystem(Ogre::Root* root, Ogre::SceneManager* sceneManager);
    ~SkySystem() override;
    SkySystem(const SkySystem&) = delete;
    SkySystem& operator=(const SkySystem&) = delete;

    // Removes the sky's scene objects and material and unregisters it from the root and from
    // every render target; nothing calls it afterwards. Safe to repeat.
    void shutdown();
    bool isShutDown() const { return shutDown; }

    // Changes to the clock show with the next update; setTimeOfDay shows at once.
    SkyClock& getClock() { return clock; }
    const SkyClock& getClock() const { return clock; }
    void setTimeOfDay(double hours);
    // Advances the clock by realSeconds (scaled by the clock) and applies the new sky.
    void update(double realSeconds);

    void setManageAmbientLight(bool manage) { manageAmbient = manage; }
    bool getManageAmbientLight() const { return manageAmbient; }
    void setMinimumAmbientLight(const Ogre::ColourValue& colour) { minimumAmbient = colour; }
    const Ogre::ColourValue& getMinimumAmbientLight() const { return minimumAmbient; }
    // Managed fog keeps the scene's fog mode and distances and takes the horizon's colour.
    void setManageSceneFog(bool manage) { manageFog = manage; }
    bool getManageSceneFog() const { return manageFog; }

    // The state of the last update. The ambient already holds the minimum.
    const Ogre::ColourValue& getAmbient() const { return ambient; }
    const Ogre::ColourValue& getZenithColour() const { return zenith; }
    const Ogre::ColourValue& getHorizonColour() const { return horizon; }
    // Unit vector from the scene towards the sun; the moon is opposite.
    const Ogre::Vector3& getSunDirection() const { return towardsSun; }
    // None once shut down or when the scene lost them.
    Ogre::Light* getSunLight() const;
    Ogre::Light* getMoonLight() const;
    Ogre::SceneManager* getSceneManager() const { return sceneManager; }

    bool frameStarted(const Ogre::FrameEvent& event) override;
    void preViewportUpdate(const Ogre::RenderTargetViewportEvent& event) override;

private:
    void createSceneObjects();
    void apply();
    void buildDome(Ogre::ManualObject* dome, const Ogre::ColourValue& glow);
    void buildDisc(Ogre::ManualObject* disc, const Ogre::Vector3& centre,
                   const Ogre::ColourValue& core, float coreRadius, float haloRadius,
                   const Ogre::ColourValue& glow);
    Ogre::ColourValue skyColourAt(const Ogre::Vector3& direction,
                                  const Ogre::ColourValue& glow) const;

    // Each returns the object only while the scene still holds it under the sky's name.
    Ogre::ManualObject* liveManualObject(const std::string& name, Ogre::ManualObject* known) const;
    Ogre::Light* liveLight(const std::string& name, Ogre::Light* known) const;
    Ogre::SceneNode* liveNode(const std::string& name, Ogre::SceneNode* known) const;

    Ogre::Root* root;
    Ogre::SceneManager* sceneManager;
    std::string materialName;
    SkyClock clock;
    bool shutDown = false;

    bool manageAmbient = false;
    bool manageFog = false;
    Ogre::ColourValue minimumAmbient = Ogre::ColourValue::Black;

    Ogre::ColourValue ambient;
    Ogre::ColourValue zenith;
    Ogre::ColourValue horizon;
    Ogre::Vector3 towardsSun = Ogre::Vector3::UNIT_Y;
    Ogre::ColourValue builtZenith; // colours and sun the dome was last built for
    Ogre::ColourValue builtHorizon;
    Ogre::Vector3 builtTowardsSun = Ogre::Vector3::ZERO;

    Ogre::SceneNode* domeNode = nullptr;
    Ogre::ManualObject* dome = nullptr;
    Ogre::ManualObject* sunDisc = nullptr;
    Ogre::ManualObject* moonDisc = nullptr;
    Ogre::SceneNode* sunNode = nullptr;
    Ogre::Light* sun = nullptr;
    Ogre::SceneNode* moonNode = nullptr;
    Ogre::Light* moon = nullptr;
};

} // namespace Lumbra
