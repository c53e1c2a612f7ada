/*
 * Opens an Ogre window on a media folder and saves pictures of models placed in a simple lit
 * scene. After construction the usual order is place, pose, look or sideView, then snap, with
 * clear before the next subject. snap leaves a path in pendingShot_ and renders one frame; the
 * frame listener writes the picture and empties the path, which tells snap that it happened. The
 * log and the plug-in list live in a temporary folder that the destructor removes.
 */
#include "ModelViewer.h"

#include <OGRE/Ogre.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#ifndef TARVOK_OGRE_PLUGIN_DIR
#error "TARVOK_OGRE_PLUGIN_DIR must name Ogre's plug-in folder"
#endif

namespace {
const char* const kGroup = "TarvokMedia";
const Ogre::ColourValue kSky(0.58f, 0.72f, 0.86f);
} // namespace

ModelViewer::ModelViewer(const std::string& mediaDirectory, const std::string& outputDirectory)
    : outputDirectory_(outputDirectory)
{
    // mkdtemp overwrites the X's in place, so this must be a writable array and not a string
    // literal.
    char pattern[] = "/tmp/tarvok-modelview-XXXXXX";
    if (!mkdtemp(pattern))
        throw std::runtime_error("cannot create a temporary folder");
    tempDirectory_ = pattern;

    // Root creates a log manager of its own if none exists, so this one comes first. It must then
    // outlive Root.
    log_ = std::make_unique<Ogre::LogManager>();
    log_->createLog(tempDirectory_ + "/ogre.log", true, false, false);
    // The empty names stop Root from using a saved configuration or a log file of its own; the
    // settings are made below.
    root_ = std::make_unique<Ogre::Root>(writePluginsFile(), "", "");

    Ogre::RenderSystem* gl = root_->getRenderSystemByName("OpenGL Rendering Subsystem");
    if (!gl)
        throw std::runtime_error("RenderSystem_GL is not available");
    gl->setConfigOption("Full Screen", "No");
    gl->setConfigOption("Video Mode", "1024 x 768");
    root_->setRenderSystem(gl);
    // False means no automatic window, so the one below can be given its own parameters.
    root_->initialise(false);
    Ogre::NameValuePairList params;
    params["vsync"] = "false";
    window_ = root_->createRenderWindow("Tarvok model view", 1024, 768, false, &params);

    Ogre::ResourceGroupManager& resources = Ogre::ResourceGroupManager::getSingleton();
    resources.addResourceLocation(mediaDirectory, "FileSystem", kGroup);
    // Comes after the window because loading textures and materials needs its GL context, and
    // before any model is placed because the scripts are parsed here.
    resources.initialiseAllResourceGroups();

    scene_ = root_->createSceneManager();
    scene_->setAmbientLight(Ogre::ColourValue(0.45f, 0.45f, 0.5f));
    Ogre::Light* sun = scene_->createLight("Sun");
    sun->setType(Ogre::Light::LT_DIRECTIONAL);
    sun->setDiffuseColour(Ogre::ColourValue(0.85f, 0.82f, 0.75f));
    sun->setSpecularColour(Ogre::ColourValue::Black);
    Ogre::SceneNode* sunNode = scene_->getRootSceneNode()->createChildSceneNode();
    sunNode->setDirection(Ogre::Vector3(0.35f, -0.7f, -0.6f).normalisedCopy(),
                          Ogre::Node::TS_WORLD);
    sunNode->attachObject(sun);

    camera_ = scene_->createCamera("ViewCam");
    camera_->setNearClipDistance(10.0f);
    camera_->setFarClipDistance(20000.0f);
    camera_->setAspectRatio(1024.0f / 768.0f);
    cameraNode_ = scene_->getRootSceneNode()->createChildSceneNode();
    cameraNode_->attachObject(camera_);
    window_->addViewport(camera_)->setBackgroundColour(kSky);

    models_ = scene_->getRootSceneNode()->createChildSceneNode();
    buildGround();
    root_->addFrameListener(this);
}

ModelViewer::~ModelViewer()
{
    // The scene's objects go while Root is alive, and the log goes last because Root still writes
    // to it while shutting down.
    if (root_) {
        root_->removeFrameListener(this);
        scene_->destroyAllEntities();
        scene_->destroyAllManualObjects();
        root_.reset();
    }
    log_.reset();
    // With an error code remove_all reports failure instead of throwing, which a destructor must
    // not do.
    std::error_code ignored;
    std::filesystem::remove_all(tempDirectory_, ignored);
}

std::string ModelViewer::writePluginsFile() const
{
    const std::string file = tempDirectory_ + "/plugins.cfg";
    std::ofstream out(file);
    out << "PluginFolder=" << TARVOK_OGRE_PLUGIN_DIR << "\n";
    out << "Plugin=RenderSystem_GL\n";
    out << "Plugin=Codec_STBI\n";
    out << "Plugin=Plugin_ParticleFX\n"; // the media folder holds particle scripts
    // A stream that failed to open stays failed, so one check covers that as well. The file is
    // closed on return, before Root reads it.
    if (!out)
        throw std::runtime_error("cannot write " + file);
    return file;
}

void ModelViewer::buildGround()
{
    // Checker of 100-unit squares: it shows scale and where y = 0 is.
    Ogre::ManualObject* grid = scene_->createManualObject("ground");
    grid->begin("Tarvok/Lit", Ogre::RenderOperation::OT_TRIANGLE_LIST, kGroup);
    // Gives 80 by 80 squares, reaching 4000 units from the origin each way.
    const int half = 40;
    for (int i = -half; i < half; ++i) {
        for (int k = -half; k < half; ++k) {
            // The bit test also works for negative sums, where a remainder would be -1.
            const bool dark = ((i + k) & 1) != 0;
            const Ogre::ColourValue c = dark ? Ogre::ColourValue(0.50f, 0.55f, 0.47f)
                                             : Ogre::ColourValue(0.60f, 0.65f, 0.56f);
            const float x0 = i * 100.0f, x1 = x0 + 100.0f, z0 = k * 100.0f, z1 = z0 + 100.0f;
            // Quad indices count from the start of the section, so each square needs the number of
            // vertices before it. Its corners run anticlockwise seen from above; reversed, the
            // ground would be culled from that side.
            const Ogre::uint32 base = static_cast<Ogre::uint32>(grid->getCurrentVertexCount());
            for (const Ogre::Vector3& p : {Ogre::Vector3(x0, 0, z0), Ogre::Vector3(x0, 0, z1),
                                           Ogre::Vector3(x1, 0, z1), Ogre::Vector3(x1, 0, z0)}) {
                grid->position(p);
                grid->normal(Ogre::Vector3::UNIT_Y);
                grid->colour(c);
            }
            grid->quad(base, base + 1, base + 2, base + 3);
        }
    }
    grid->end();
    ground_ = scene_->getRootSceneNode()->createChildSceneNode();
    ground_->attachObject(grid);
}

// Destroying the nodes only detaches the entities, so these are destroyed separately. Pointers
// returned by place() are invalid afterwards. The ground survives because it is a manual object on
// a node outside models_.
void ModelViewer::clear()
{
    models_->removeAndDestroyAllChildren();
    scene_->destroyAllEntities();
    showGround(true);
    setBackground(kSky);
}

void ModelViewer::showGround(bool visible)
{
    ground_->setVisible(visible);
}

void ModelViewer::setBackground(const Ogre::ColourValue& colour)
{
    window_->getViewport(0)->setBackgroundColour(colour);
}

Ogre::Entity* ModelViewer::place(const std::string& mesh, const Ogre::Vector3& position,
                                 float yawDegrees, const Ogre::Vector3& scale)
{
    // Entity names must be unique in a scene; the counter isn't reset by clear(), so none repeats.
    Ogre::Entity* entity = scene_->createEntity("model" + std::to_string(placed_++), mesh, kGroup);
    Ogre::SceneNode* node = models_->createChildSceneNode(position);
    node->yaw(Ogre::Degree(yawDegrees));
    node->setScale(scale);
    node->attachObject(entity);
    return entity;
}

// Exactly one animation stays on, so poses never blend. An unknown name switches all of them off,
// and an entity without animations is left alone.
void ModelViewer::pose(Ogre::Entity* entity, const std::string& animation, float time)
{
    Ogre::AnimationStateSet* states = entity->getAllAnimationStates();
    if (!states)
        return;
    for (const auto& entry : states->getAnimationStates()) {
        Ogre::AnimationState* state = entry.second;
        const bool on = entry.first == animation;
        state->setEnabled(on);
        state->setWeight(on ? 1.0f : 0.0f);
        if (on) {
            // Looping goes off before the time is set, because a looping state wraps: the end of a
            // 2-second clip would show its first pose.
            state->setLoop(false);
            state->setTimePosition(time);
        }
    }
}

void ModelViewer::look(const Ogre::Vector3& from, const Ogre::Vector3& at)
{
    // lookAt turns the node from where it stands, so it has to be moved first.
    cameraNode_->setPosition(from);
    cameraNode_->lookAt(at, Ogre::Node::TS_WORLD);
}

void ModelViewer::sideView(const Ogre::Vector3& target, float distance)
{
    // Looks along -z from slightly above: target (0, 300, 0) at distance 1500 puts the camera at
    // (0, 400, 1500).
    look(target + Ogre::Vector3(0, 100, distance), target);
}

void ModelViewer::snap(const std::string& fileName)
{
    pendingShot_ = outputDirectory_ + "/" + fileName;
    // Fixed time step: nothing in the scene depends on it, but it keeps runs identical.
    root_->renderOneFrame(1.0f / 60.0f);
    // A path still waiting means the listener never ran, so no picture exists and the caller must
    // not carry on as if it did.
    if (!pendingShot_.empty())
        throw std::runtime_error("frame was not rendered for " + fileName);
}

// Ogre calls this after the frame's drawing commands but before the buffers are swapped, so the
// window's contents are the frame just drawn. Without a pending path it does nothing.
bool ModelViewer::frameRenderingQueued(const Ogre::FrameEvent&)
{
    if (!pendingShot_.empty()) {
        window_->writeContentsToFile(pendingShot_);
        pendingShot_.clear();
    }
    // Returning false would ask Ogre to stop rendering.
    return true;
}
