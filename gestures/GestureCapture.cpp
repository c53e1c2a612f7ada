/*
 * Turns mouse strokes into spells. Construction reads the settings, trains the shared recognizer
 * from XML files, loads the spell scripts and, given a scene manager, builds a hidden picking
 * plane and two effects. A press starts a stroke, moves add window points and drag the trail
 * effect across the plane, and the release sends the stroke to the recognizer. A match that scores
 * high enough is cast by name if the player can pay, and the price is taken only after the cast
 * succeeds.
 */
#include "gestures/GestureCapture.h"

#include "base/Config.h"
#include "base/HostSystem.h"
#include "base/Log.h"
#include "control/InputActions.h"
#include "core/Character.h"
#include "core/ComponentFamily.h"
#include "core/GameObject.h"
#include "core/LiveObjects.h"
#include "gestures/SpellCast.h"
#include "level/Level.h"
#include "presentation/ParticleComponent.h"
#include "presentation/SideScrollingCamera.h"
#include "presentation/SoundManager.h"
#include "script/IObjectFactoryImp.h"
#include "script/LuaManager.h"
#include "script/ObjectFactory.h"

#include <Strova/Gesture.h>
#include <Strova/NBestList.h>
#include <Strova/Recognizer.h>
#include <Strova/Score.h>

#include <OGRE/OgreCamera.h>
#include <OGRE/OgreEntity.h>
#include <OGRE/OgreMath.h>
#include <OGRE/OgreMesh.h>
#include <OGRE/OgreMeshManager.h>
#include <OGRE/OgreRenderWindow.h>
#include <OGRE/OgreSceneManager.h>
#include <OGRE/OgreSceneNode.h>
#include <OGRE/OgreSubMesh.h>

#include <tinyxml.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <initializer_list>

namespace Lumbra {

namespace {
const char* const PLANE_MESH = "entityBackground";
// Ogre refuses a second entity or named node of the same name in one scene manager, so these names
// must stay unique there.
const char* const PLANE_ENTITY = "entityBackgroundEntity";
const char* const TRAIL_NODE = "MouseEmitterNode";
const char* const BLAST_NODE = "BlastEmitterNode";

// The binding is looked up on each call and not cached here.
bool drawsSpells(OIS::MouseButtonID button)
{
    return InputActions::current().forButton(button) == InputActions::Action::DrawSpell;
}

// The preprocessing steps live as long as the process: chains the recognizer retires still
// point at them.
GestureRecognizerSetup& recognizerSetup()
{
    static GestureRecognizerSetup setup;
    return setup;
}

// Gives null when the factory or its implementation is not there yet, so callers have to test the
// result.
GameObject* makeObject(const std::string& kind, const std::string& id)
{
    ObjectFactory* factory = ObjectFactory::getSingletonPtr();
    if (!factory || !factory->imp)
        return nullptr;
    return factory->imp->getGameObject(kind, id);
}

void play(const std::string& sound)
{
    if (SoundManager* sounds = SoundManager::getSingletonPtr())
        sounds->playSound(sound);
}

// Strokes are window pixels and costs whole points: anything past this is a broken file, and
// would otherwise overflow the costs or swamp every other stroke's resampling.
constexpr double kLargestNumber = 1e6;

// Missing and Bad are kept apart so that numbers() can word a different message for each.
enum class Reading { Missing, Bad, Good };

// A decimal attribute as the files have it. Bad when it is no number, not finite or past
// kLargestNumber; text is then what it holds.
Reading number(const TiXmlElement* element, const char* name, double& value, std::string& text)
{
    const char* attribute = element->Attribute(name);
    if (!attribute)
        return Reading::Missing;
    text = attribute;
    char* end = nullptr;
    value = std::strtod(attribute, &end);
    // The cast is needed because isspace() is undefined for negative char values. Trailing blanks
    // are allowed, so "12.5 " still counts as a number.
    while (end && std::isspace(static_cast<unsigned char>(*end)))
        ++end;
    // Text left over after the number makes it Bad, as in "12px". strtod also accepts "nan", which
    // no size comparison would catch, hence the separate finiteness test.
    if (end == attribute || (end && *end) || !std::isfinite(value) ||
        std::fabs(value) > kLargestNumber)
        return Reading::Bad;
    return Reading::Good;
}

// Reads the named attributes; on a missing or bad one says why in one line naming the file and
// line, and gives false.
bool numbers(const std::string& path, const std::string& what, const TiXmlElement* element,
             std::initializer_list<std::pair<const char*, double*>> wanted)
{
    // Values are stored as they are read, so after a false result some targets may already be
    // changed and the caller must drop them all.
    for (const auto& [name, value] : wanted) {
        std::string text;
        switch (number(element, name, *value, text)) {
        case Reading::Good:
            // This continues the for loop, not the switch, and moves on to the next attribute.
            continue;
        case Reading::Missing:
            Log::error() << path << ": " << what << " (line " << element->Row() << ") lacks \""
                         << name << "\"; skipped";
            return false;
        case Reading::Bad:
            Log::error() << path << ": " << what << " (line " << element->Row() << ") has " << name
                         << " \"" << text << "\", not a number within +-" << kLargestNumber
                         << "; skipped";
            return false;
        }
    }
    return true;
}
} // namespace

GestureCapture::GestureCapture(Ogre::Root* root, Ogre::SceneManager* sceneManager,
                               Ogre::RenderWindow* renderWindow, SideScrollingCamera* camera,
                               BulletScene* physicsScene)
    : root(root), sceneManager(sceneManager), renderWindow(renderWindow), camera(camera),
      physicsScene(physicsScene)
{
    // Without a configuration, or with an empty entry, the member keeps the value it already had.
    if (Config* config = getConfig()) {
        const std::string value = config->get("GESTURE_MINIMUM_SCORE");
        if (!value.empty())
            minimumScore = std::atof(value.c_str());
        const std::string name = config->get("GESTURE_ALGORITHM");
        if (!name.empty() && !GestureRecognizerSetup::algorithmFromName(name, algorithm))
            Log::warning() << "config.lua: unknown GESTURE_ALGORITHM \"" << name
                           << "\" (TAVEL, PROCRUSTES or ONE_DOLLAR); using "
                           << GestureRecognizerSetup::nameOf(algorithm) << "." << std::endl;
    }
    // The order matters: setUpRecognizer() clears the training, so it has to run before
    // loadGestures() adds any.
    setUpRecognizer();
    loadGestures();
    loadSpells();
    // Only picking and the effects need a scene; strokes are recognized from window points alone.
    if (sceneManager) {
        buildPickingPlane();
        trailObject = buildEffect("mouseEmitter", "mouseEmitter200", TRAIL_NODE, trailNode);
        blastObject = buildEffect("blastEmitter", "forceblast00", BLAST_NODE, blastNode);
    }
}

GestureCapture::~GestureCapture()
{
    // The recognizer was trained with plain pointers to gestures this object owns, so it must let
    // go of them before the members are destroyed.
    Strova::Recognizer::getInstance().clearTraining();
    // Something else may have destroyed an effect object already. LiveObjects compares addresses
    // only, so asking about a stale pointer does not read through it. The objects go before the
    // nodes their particles were attached to.
    for (GameObject* object : {trailObject, blastObject})
        if (object && LiveObjects::contains(object))
            delete object;
    if (sceneManager) {
        for (Ogre::SceneNode* node : {trailNode, blastNode, backgroundNode})
            if (node)
                sceneManager->destroySceneNode(node);
        if (backgroundEntity)
            sceneManager->destroyEntity(backgroundEntity);
    }
}

void GestureCapture::setUpRecognizer()
{
    Strova::Recognizer& recognizer = Strova::Recognizer::getInstance();
    // The recognizer is shared by the whole process, so training left by an earlier capture has to
    // go first.
    recognizer.clearTraining();
    recognizerSetup().applyTo(recognizer, algorithm);
}

void GestureCapture::loadGestures()
{
    Config* config = getConfig();
    const std::string directory = config ? config->get("GESTURE_DIRECTORY") : "";
    const std::string extension = config ? config->get("GESTURE_FILEEXTENSION") : "";
    // Directory and file name are joined as they stand, so the configured directory must end with
    // its separator.
    for (const std::string& name : HostSystem::listDirectory(directory, extension))
        loadGestureFile(directory + name);
    // Runs once after the whole directory has been read, not once per file.
    Strova::Recognizer::getInstance().prepareForRecognition();
}

void GestureCapture::loadSpells()
{
    LuaManager* lua = LuaManager::getSingletonPtr();
    Config* config = getConfig();
    std::string directory = config ? config->get("SPELL_DIRECTORY") : "";
    std::string extension = config ? config->get("SPELL_FILEEXTENSION") : "";
    // Older configurations name no spell folder; the game's own is the default.
    if (directory.empty())
        directory = "spells/";
    if (extension.empty())
        extension = ".lua";
    spells.load(lua ? lua->state : nullptr, directory, extension);
}

// Expects a "gestures" element holding gestures, which hold examples, which hold points; below the
// top, element names are not checked. Damage costs as little as possible: an unreadable file is
// skipped whole, a gesture without a name or valid costs is skipped alone, and a bad point is left
// out of its example.
void GestureCapture::loadGestureFile(const std::string& path)
{
    TiXmlDocument document(path.c_str());
    if (!document.LoadFile()) {
        Log::error() << "Gesture from " << path << " not loaded. Line " << document.ErrorRow()
                     << ", column " << document.ErrorCol() << ": " << document.ErrorDesc();
        return;
    }
    const TiXmlElement* top = document.FirstChildElement("gestures");
    if (!top) {
        Log::error() << "Gesture from " << path << " not loaded: no \"gestures\" element.";
        return;
    }
    Strova::Recognizer& recognizer = Strova::Recognizer::getInstance();
    int row = 0;
    // Only elements count: comments and text between them are skipped.
    for (const TiXmlElement* g = top->FirstChildElement(); g; g = g->NextSiblingElement()) {
        // Counted before any check, so skipped gestures keep their number and messages match the
        // position in the file.
        ++row;
        const char* name = g->Attribute("name");
        double mana = 0;
        double health = 0;
        const std::string gestureWhat = "gesture " + std::to_string(row);
        if (!name) {
            Log::error() << path << ": " << gestureWhat << " (line " << g->Row()
                         << ") lacks \"name\"; skipped";
            continue;
        }
        if (!numbers(path, gestureWhat, g, {{"mana", &mana}, {"health", &health}}))
            continue;
        auto gesture = std::make_unique<Strova::Gesture>(name);
        const std::string pointWhat = std::string("a point of \"") + name + "\"";
        for (const TiXmlElement* e = g->FirstChildElement(); e; e = e->NextSiblingElement()) {
            auto sample = std::make_unique<Strova::GestureExample<Strova::Point2D>>();
            for (const TiXmlElement* p = e->FirstChildElement(); p; p = p->NextSiblingElement()) {
                double x = 0;
                double y = 0;
                if (numbers(path, pointWhat, p, {{"x", &x}, {"y", &y}}))
                    sample->addPoint(Strova::Point2D(x, y));
            }
            // An empty example would be one more shape every stroke is measured against.
            if (sample->getNumberOfPoints() == 0) {
                Log::error() << path << ": an example of \"" << name << "\" (line " << e->Row()
                             << ") has no points; skipped";
                continue;
            }
            // The gesture gets a plain pointer while the examples vector takes ownership, which
            // keeps the points alive after this loop.
            gesture->addExample(sample.get());
            examples.push_back(std::move(sample));
        }
        if (gesture->getExampleCount() == 0) {
            Log::error() << path << ": gesture \"" << name << "\" (line " << g->Row()
                         << ") has no example to learn from; skipped";
            continue;
        }
        // The casts drop the fraction, so -2.9 becomes -2, and the limit in number() keeps the
        // value within int range. A later gesture of the same name replaces these costs. They are
        // stored only once the gesture is known to have an example.
        manaCosts[name] = static_cast<int>(mana);
        healthCosts[name] = static_cast<int>(health);
        recognizer.train(gesture.get());
        gestures.push_back(std::move(gesture));
    }
    Log::info() << "Gesture from " << path << " loaded." << std::endl;
}

void GestureCapture::buildPickingPlane()
{
    Ogre::MeshManager& meshes = Ogre::MeshManager::getSingleton();
    // A second capture finds the plane mesh of the first.
    if (!meshes.resourceExists(PLANE_MESH, Ogre::RGN_DEFAULT))
        meshes.createPlane(PLANE_MESH, Ogre::RGN_DEFAULT, Ogre::Plane(Ogre::Vector3::UNIT_Z, 0),
                           500000, 3000, 1, 50, true, 1, 1, 1, Ogre::Vector3::UNIT_Y);
    backgroundEntity = sceneManager->createEntity(PLANE_ENTITY, PLANE_MESH);
    backgroundEntity->setCastShadows(true);
    backgroundNode = sceneManager->getRootSceneNode()->createChildSceneNode();
    backgroundNode->attachObject(backgroundEntity);
    backgroundNode->setScale(1, 1, 1);
    // The plane is 500000 wide and 3000 high around its centre, so this position makes it span x
    // from -10000 to 490000 and y from 10 to 3010, at z = 0.
    backgroundNode->setPosition(240000, 1510, 0);
    // Hiding stops the drawing only; screenToWorld() reads the mesh data directly and still finds
    // the plane.
    backgroundNode->setVisible(false);
}

// The node is created even when the factory gives no object, so the effect may be missing while
// its node can still be moved and must still be destroyed.
GameObject* GestureCapture::buildEffect(const std::string& kind, const std::string& id,
                                        const std::string& nodeName, Ogre::SceneNode*& node)
{
    GameObject* object = makeObject(kind, id);
    node = sceneManager->getRootSceneNode()->createChildSceneNode(nodeName);
    if (object) {
        if (auto* particles =
                dynamic_cast<ParticleComponent*>(object->getComponent(ComponentFamily::PARTICLE)))
            particles->attachToNode(node);
    } else {
        Log::warning() << "GestureCapture : no game object \"" << kind
                       << "\"; its effect is not shown" << std::endl;
    }
    node->setPosition(-5000, 0, 0);
    return object;
}

// The level is not owned. Null is allowed and means that strokes are still recognized but nothing
// is cast.
void GestureCapture::setLevel(Level* value)
{
    level = value;
}

// Every path returns true, because false would make OIS stop handing out the remaining buffered
// events. A press during a pause starts no stroke.
bool GestureCapture::mousePressed(const OIS::MouseEvent& e, OIS::MouseButtonID id)
{
    if (!drawsSpells(id) || paused)
        return true;
    drawing = true;
    // Replaces any stroke that was never released, so points of two strokes cannot mix.
    example = std::make_unique<Strova::GestureExample<Strova::Point2D>>();
    const Strova::Point2D p(e.state.X.abs, e.state.Y.abs);
    firstPoint = p;
    lastPoint = p;
    example->addPoint(p);
    return true;
}

bool GestureCapture::mouseMoved(const OIS::MouseEvent& e)
{
    if (paused || !drawing || !example)
        return true;
    const Strova::Point2D p(e.state.X.abs, e.state.Y.abs);
    lastPoint = p;
    example->addPoint(p);
    const WorldPoint w = screenToWorld(p);
    // Depth 50 puts the trail in front of the plane, which lies at z = 0 and is hit from its +Z
    // side.
    if (trailNode)
        trailNode->setPosition(Ogre::Real(w.x), Ogre::Real(w.y), 50);
    return true;
}

bool GestureCapture::mouseReleased(const OIS::MouseEvent&, OIS::MouseButtonID id)
{
    if (!drawsSpells(id))
        return true;
    if (trailNode)
        trailNode->setPosition(0, 0, 0);
    // Cleared before the early returns, so a release during a pause also ends the stroke. That
    // stroke is then thrown away instead of being cast when play resumes.
    drawing = false;
    if (!example)
        return true;
    if (paused) {
        example.reset();
        return true;
    }
    recognize();
    example.reset();
    return true;
}

// Leaves name empty for each kind of failure: too few points, no scores, or a best score below the
// minimum. All of them then end in the same log line.
void GestureCapture::recognize()
{
    Strova::Gesture input("input");
    std::string name;
    if (example->getNumberOfPoints() >= MIN_POINTS) {
        // The input gesture borrows the stroke, so example must stay alive until recognition is
        // over; mouseReleased() resets it only afterwards.
        input.addExample(example.get());
        std::unique_ptr<Strova::NBestList> list(
            Strova::Recognizer::getInstance().recognize(&input));
        if (list && list->getNumberOfScores() > 0) {
            const Strova::Score best = list->getFirst();
            // Higher scores are better here: with a minimum of 0.8, a best score of 0.7 is
            // rejected. A minimum of 0 or less turns the test off.
            if (best.getGesture() && (minimumScore <= 0.0 || best.getScore() >= minimumScore))
                name = best.getGesture()->getName();
        }
    }
    if (name.empty()) {
        Log::info() << "Gesture not Recognized." << std::endl;
        return;
    }
    Log::info() << "Gesture Recognized: " << name << "." << std::endl;
    castSpell(name);
}

// Sends a ray from the camera through the window point and tests it against the plane's triangles
// in world space. A missing camera, window or plane, or a ray that misses, returns the result
// without hit being set here.
GestureCapture::WorldPoint GestureCapture::screenToWorld(const Strova::Point2D& p) const
{
    WorldPoint result;
    if (!camera || !camera->ogreCamera || !renderWindow || !backgroundEntity || !backgroundNode)
        return result;
    // The ray wants fractions of the viewport, not pixels: x = 400 in a window 800 wide gives 0.5.
    // Dividing as double avoids integer division.
    const float u = float(p.X() / double(renderWindow->getWidth()));
    const float v = float(p.Y() / double(renderWindow->getHeight()));
    const Ogre::Ray ray = camera->ogreCamera->getCameraToViewportRay(u, v);
    // The plane's triangles, placed by its node; the nearest front-side hit counts.
    const Ogre::Vector3 position = backgroundNode->_getDerivedPosition();
    const Ogre::Quaternion orientation = backgroundNode->_getDerivedOrientation();
    const Ogre::Vector3 scale = backgroundNode->_getDerivedScale();
    // Negative means no hit yet, as distances along the ray are never negative.
    Ogre::Real nearest = -1;
    const Ogre::MeshPtr& mesh = backgroundEntity->getMesh();
    for (unsigned short s = 0; s < mesh->getNumSubMeshes(); ++s) {
        const Ogre::SubMesh* sub = mesh->getSubMesh(s);
        const Ogre::VertexData* vertices =
            sub->useSharedVertices ? mesh->sharedVertexData : sub->vertexData;
        const Ogre::VertexElement* element =
            vertices->vertexDeclaration->findElementBySemantic(Ogre::VES_POSITION);
        Ogre::HardwareVertexBufferSharedPtr buffer =
            vertices->vertexBufferBinding->getBuffer(element->getSource());
        // The guard unlocks the buffer at the end of the loop body, so base must not be used
        // beyond it.
        Ogre::HardwareBufferLockGuard vertexLock(buffer, Ogre::HardwareBuffer::HBL_READ_ONLY);
        const auto* base = static_cast<const unsigned char*>(vertexLock.pData);
        std::vector<Ogre::Vector3> points(vertices->vertexCount);
        for (std::size_t i = 0; i < vertices->vertexCount; ++i) {
            const float* f = reinterpret_cast<const float*>(
                base + (vertices->vertexStart + i) * buffer->getVertexSize() +
                element->getOffset());
            points[i] = position + orientation * (Ogre::Vector3(f[0], f[1], f[2]) * scale);
        }
        const Ogre::IndexData* indices = sub->indexData;
        Ogre::HardwareIndexBufferSharedPtr indexBuffer = indices->indexBuffer;
        Ogre::HardwareBufferLockGuard indexLock(indexBuffer, Ogre::HardwareBuffer::HBL_READ_ONLY);
        // Indices are stored in 16 or 32 bits, and reading them with the wrong width would pick
        // the wrong vertices.
        const bool wide = indexBuffer->getType() == Ogre::HardwareIndexBuffer::IT_32BIT;
        auto index = [&](std::size_t i) -> std::size_t {
            return wide
                ? static_cast<const std::uint32_t*>(indexLock.pData)[indices->indexStart + i]
                : static_cast<const std::uint16_t*>(indexLock.pData)[indices->indexStart + i];
        };
        // Three indices form one triangle. Adding 2 on the left, instead of subtracting from the
        // unsigned count, avoids wrap-around for an empty buffer.
        for (std::size_t i = 0; i + 2 < indices->indexCount; i += 3) {
            const auto hit = Ogre::Math::intersects(ray, points[index(i)], points[index(i + 1)],
                                                    points[index(i + 2)], true, false);
            if (hit.first && (nearest < 0 || hit.second < nearest))
                nearest = hit.second;
        }
    }
    if (nearest < 0)
        return result;
    const Ogre::Vector3 at = ray.getPoint(nearest);
    // Whole world units are enough here; the cast cuts toward zero, so 12.9 becomes 12.
    result.x = static_cast<int>(at.x);
    result.y = static_cast<int>(at.y);
    result.hit = true;
    return result;
}

// Null without a level, without an active player, or when that player is not a Character.
Character* GestureCapture::player() const
{
    return level ? dynamic_cast<Character*>(level->getActivePlayer()) : nullptr;
}

// A spell script's costs win over those from the gesture file; a name found in neither costs
// nothing.
void GestureCapture::costsOf(const std::string& name, int& mana, int& health) const
{
    if (const SpellBook::Spell* spell = spells.find(name)) {
        mana = spell->mana;
        health = spell->health;
        return;
    }
    const auto m = manaCosts.find(name);
    const auto h = healthCosts.find(name);
    mana = m == manaCosts.end() ? 0 : m->second;
    health = h == healthCosts.end() ? 0 : h->second;
}

// Checks the price first but takes it only if the cast reports success, so a recognized gesture
// without a spell, or a failed cast, costs nothing.
void GestureCapture::castSpell(const std::string& name)
{
    if (!level || !checkCosts(name))
        return;
    const SpellBook::Spell* spell = spells.find(name);
    SpellCast cast(*this);
    if (spell && SpellBook::cast(*spell, cast))
        applyCosts(name);
}

bool GestureCapture::checkCosts(const std::string& name)
{
    Character* p = player();
    if (!p)
        return false;
    int mc = 0;
    int hc = 0;
    costsOf(name, mc, hc);
    // Costs are negative and gains positive. With 30 mana, a cost of -40 gives -10 and is refused,
    // while -30 gives 0 and is allowed. Both mana and health must pass.
    if (p->getMana() + mc >= 0 && p->getHealth() + hc >= 0)
        return true;
    play("Error");
    return false;
}

// Looks up the player and the costs again instead of taking them from checkCosts(), as the spell
// has run in between.
void GestureCapture::applyCosts(const std::string& name)
{
    Character* p = player();
    if (!p)
        return;
    int mc = 0;
    int hc = 0;
    costsOf(name, mc, hc);
    // A gain stops at the character's own maximum instead of being lost altogether.
    if (hc != 0)
        p->changeHealth(hc > 0 ? std::min<double>(hc, p->getMaxHealth() - p->getHealth()) : hc);
    // Mana is limited in the same way: at 80 of 100, a gain of 50 adds only 20, while a cost of
    // -40 is passed on unchanged.
    if (mc != 0)
        p->changeMana(mc > 0 ? std::min<double>(mc, p->getMaxMana() - p->getMana()) : mc);
}

} // namespace Lumbra
