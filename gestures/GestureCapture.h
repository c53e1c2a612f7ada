#pragma once
// Spells by drawing: records right-button strokes in screen pixels with a particle trail under
// the pointer, recognizes a finished stroke with the gesture library and casts the spell that
// bears its name. Trains the recognizer from the gesture files and reads the spells from the
// spell files when it is made; what a spell does lives in its file.
#include "control/OISKeyListener.h"
#include "control/OISMouseListener.h"
#include "core/EventDispatcher.h"
#include "gestures/GestureRecognizerSetup.h"
#include "gestures/SpellBook.h"

#include <Strova/GestureExample.h>
#include <Strova/Point2D.h>
#include <Strova/Recognizer.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Ogre {
class Entity;
class RenderWindow;
class Root;
class SceneManager;
class SceneNode;
} // namespace Ogre

namespace Strova {
class Gesture;
}

namespace Lumbra {

class BulletScene;
class Character;
class GameObject;
class Level;
class SideScrollingCamera;

class GestureCapture : public OISMouseListener, public OISKeyListener, public EventDispatcher {
public:
    static constexpr int MIN_POINTS = 6;

    // Where a pointer position meets the playing field; hit is false when it misses.
    struct WorldPoint {
        int x = 0;
        int y = 0;
        bool hit = false;
    };

    GestureCapture(Ogre::Root* root, Ogre::SceneManager* sceneManager,
                   Ogre::RenderWindow* renderWindow, SideScrollingCamera* camera,
                   BulletScene* physicsScene);
    // Takes down its picking plane, nodes and effect objects and its training, so that a
    // second capture in the same run starts as the first did.
    ~GestureCapture() override;

    bool mouseMoved(const OIS::MouseEvent& e) override;
    bool mousePressed(const OIS::MouseEvent& e, OIS::MouseButtonID id) override;
    bool mouseReleased(const OIS::MouseEvent& e, OIS::MouseButtonID id) override;

    WorldPoint screenToWorld(const Strova::Point2D& p) const;

    // Casts the spell of that name when the player can pay its costs, and charges them when it
    // took effect. A name with no spell only has its costs checked.
    void castSpell(const std::string& name);
    bool checkCosts(const std::string& name);
    void applyCosts(const std::string& name);
    // Where the last stroke began and ended, in window pixels.
    const Strova::Point2D& getStrokeStart() const { return firstPoint; }
    const Strova::Point2D& getStrokeEnd() const { return lastPoint; }

    // The level being played; the capture forgets it when the level goes.
    void setLevel(Level* value);
    Level* getLevel() const { return level; }
    void setPaused(bool value) { paused = value; }
    bool isPaused() const { return paused; }
    void setObjectCounter(int value) { objectCounter = value; }
    int getObjectCounter() const { return objectCounter; }
    // A stroke whose best score stays below this casts nothing; 0 or less casts the best match.
    void setMinimumScore(double value) { minimumScore = value; }
    // The recognizer's algorithm, from "GESTURE_ALGORITHM" in the configuration.
    Strova::Recognizer::ALGORITHM getAlgorithm() const { return algorithm; }

    const std::map<std::string, int>& getManaCosts() const { return manaCosts; }
    const std::map<std::string, int>& getHealthCosts() const { return healthCosts; }
    std::size_t getTrainedCount() const { return gestures.size(); }
    const SpellBook& getSpells() const { return spells; }
    bool isDrawing() const { return drawing; }
    Ogre::SceneNode* getTrailNode() const { return trailNode; }
    Ogre::SceneNode* getBlastNode() const { return blastNode; }
    GameObject* getTrailObject() const { return trailObject; }
    GameObject* getBlastObject() const { return blastObject; }

private:
    void setUpRecognizer();
    void loadGestures();
    void loadGestureFile(const std::string& path);
    void buildPickingPlane();
    GameObject* buildEffect(const std::string& kind, const std::string& id,
                            const std::string& nodeName, Ogre::SceneNode*& node);
    void loadSpells();
    void recognize();

    Character* player() const;
    // A spell's costs are its own; a gesture without a spell keeps its gesture file's.
    void costsOf(const std::string& name, int& mana, int& health) const;

    Ogre::Root* root;
    Ogre::SceneManager* sceneManager;
    Ogre::RenderWindow* renderWindow;
    SideScrollingCamera* camera;
    BulletScene* physicsScene;
    Ogre::Entity* backgroundEntity = nullptr;
    Ogre::SceneNode* backgroundNode = nullptr;
    Ogre::SceneNode* trailNode = nullptr;
    Ogre::SceneNode* blastNode = nullptr;
    Level* level = nullptr;
    GameObject* trailObject = nullptr;
    GameObject* blastObject = nullptr;
    std::map<std::string, int> manaCosts;
    std::map<std::string, int> healthCosts;
    SpellBook spells;
    bool paused = false;
    bool drawing = false;
    std::unique_ptr<Strova::GestureExample<Strova::Point2D>> example;
    Strova::Point2D firstPoint;
    Strova::Point2D lastPoint;
    int objectCounter = 0;
    double minimumScore = 0.0;
    Strova::Recognizer::ALGORITHM algorithm = GestureRecognizerSetup::defaultAlgorithm;
    // Trained gestures: the recognizer keeps pointers to them until its training is cleared.
    std::vector<std::unique_ptr<Strova::Gesture>> gestures;
    std::vector<std::unique_ptr<Strova::GestureExample<Strova::Point2D>>> examples;
};

} // namespace Lumbra
