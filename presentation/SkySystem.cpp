/*
 * Draws a coloured dome with a sun and a moon disc, and lights the scene to match the time of day.
 * Each frame the clock advances and apply() turns the hour into a sun direction, looks up colours
 * by the sun's height, sets lights, ambient and fog, and rebuilds the geometry if the sky changed.
 * Before a viewport is drawn, the dome is moved to its camera. Scene objects are looked up again
 * by name before use, because the scene may have been cleared since they were made. After
 * shutdown() the scene is no longer touched.
 */
#include "presentation/SkySystem.h"

#include <OGRE/OgreCamera.h>
#include <OGRE/OgreLight.h>
#include <OGRE/OgreManualObject.h>
#include <OGRE/OgreMaterialManager.h>
#include <OGRE/OgrePass.h>
#include <OGRE/OgreRenderSystem.h>
#include <OGRE/OgreRenderTarget.h>
#include <OGRE/OgreResourceGroupManager.h>
#include <OGRE/OgreRoot.h>
#include <OGRE/OgreSceneManager.h>
#include <OGRE/OgreSceneNode.h>
#include <OGRE/OgreTechnique.h>
#include <OGRE/OgreViewport.h>

#include <algorithm>
#include <cmath>

namespace Lumbra {

namespace {

// Objects are created under these names and found again by them. Ogre refuses duplicates, so a
// scene manager can hold one such sky at a time.
const char* const kDomeNode = "SkyDomeNode";
const char* const kDome = "SkyDome";
const char* const kSunDisc = "SkySunDisc";
const char* const kMoonDisc = "SkyMoonDisc";
const char* const kSunNode = "SkySunNode";
const char* const kSun = "Sun";
const char* const kMoonNode = "SkyMoonNode";
const char* const kMoon = "Moon";

using Ogre::ColourValue;
using Ogre::Vector3;

// The sun's path leans from the zenith towards +z, where the game's camera stands, so that by day
// and by moonlight the faces the player sees are the lit ones.
const float kPathTilt = Ogre::Degree(40).valueRadians();

const ColourValue kMoonLight(0.30f, 0.34f, 0.48f);
const ColourValue kMoonFace(0.82f, 0.86f, 0.95f);
const ColourValue kLowSunFace(1.0f, 0.62f, 0.35f);
const ColourValue kHighSunFace(1.0f, 0.96f, 0.86f);

// The sky's look by the sun's height (the y of the unit vector towards it); dawn and dusk match.
struct SkyKey {
    float elevation;
    ColourValue zenith;
    ColourValue horizon;
    ColourValue ambient;
    // Diffuse colour of the sun's light; black switches the light off.
    ColourValue sun;
    ColourValue glow; // added around the sun on the dome
};

// The night ambient stays well above the usual minimum: the clock runs fast, night comes after a
// few minutes of play, and the vertex-coloured props must stay readable through it.
using C = ColourValue;
// Elevations must rise strictly, since keyAt() divides by the gap between neighbours. The first
// two rows share their colours, as do the last two, so the look holds still below -0.25 and above
// 0.40.
const SkyKey kKeys[] = {
    {-1.00f, C(0.015f, 0.02f, 0.06f), C(0.05f, 0.07f, 0.14f), C(0.20f, 0.22f, 0.30f), C(0, 0, 0),
     C(0, 0, 0)},
    {-0.25f, C(0.015f, 0.02f, 0.06f), C(0.05f, 0.07f, 0.14f), C(0.20f, 0.22f, 0.30f), C(0, 0, 0),
     C(0, 0, 0)},
    {-0.10f, C(0.08f, 0.10f, 0.25f), C(0.35f, 0.25f, 0.35f), C(0.24f, 0.24f, 0.32f), C(0, 0, 0),
     C(0.35f, 0.15f, 0.10f)},
    {0.00f, C(0.20f, 0.30f, 0.55f), C(0.90f, 0.55f, 0.35f), C(0.30f, 0.28f, 0.33f),
     C(0.70f, 0.42f, 0.22f), C(0.60f, 0.35f, 0.15f)},
    {0.15f, C(0.28f, 0.45f, 0.78f), C(0.80f, 0.72f, 0.65f), C(0.40f, 0.39f, 0.43f),
     C(0.85f, 0.72f, 0.52f), C(0.30f, 0.20f, 0.10f)},
    {0.40f, C(0.25f, 0.47f, 0.85f), C(0.62f, 0.76f, 0.90f), C(0.45f, 0.45f, 0.50f),
     C(0.85f, 0.82f, 0.75f), C(0.15f, 0.12f, 0.08f)},
    {1.00f, C(0.25f, 0.47f, 0.85f), C(0.62f, 0.76f, 0.90f), C(0.45f, 0.45f, 0.50f),
     C(0.85f, 0.82f, 0.75f), C(0.15f, 0.12f, 0.08f)},
};

// Alpha is forced to 1 so that the result is opaque whatever the inputs carry. t is not clamped
// here.
ColourValue mix(const ColourValue& a, const ColourValue& b, float t)
{
    ColourValue c = a + (b - a) * t;
    c.a = 1.0f;
    return c;
}

SkyKey keyAt(float elevation)
{
    // Starting at the second row and stopping at the last keeps both neighbours inside the table.
    // Elevation 0.075 lies between the rows 0.00 and 0.15, so t is 0.5 and the ambient red is
    // 0.35.
    const SkyKey* upper = std::begin(kKeys) + 1;
    while (upper + 1 != std::end(kKeys) && upper->elevation < elevation)
        ++upper;
    const SkyKey& a = *(upper - 1);
    const SkyKey& b = *upper;
    const float t = std::clamp((elevation - a.elevation) / (b.elevation - a.elevation), 0.0f, 1.0f);
    return {elevation,
            mix(a.zenith, b.zenith, t),
            mix(a.horizon, b.horizon, t),
            mix(a.ambient, b.ambient, t),
            mix(a.sun, b.sun, t),
            mix(a.glow, b.glow, t)};
}

// Eases from 0 to 1 with no jump in speed at either end; outside the range it stays at 0 or 1.
// from and to must differ.
float smoothstep(float from, float to, float x)
{
    const float t = std::clamp((x - from) / (to - from), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Rises at 6:00 towards -x, highest at 12:00, sets at 18:00 towards +x.
Vector3 towardsSunAt(double hours)
{
    // The result has unit length, and its y is the elevation used throughout. 6:00 gives angle 0
    // and (-1, 0, 0); 12:00 gives a quarter turn and about (0, 0.77, 0.64), so the elevation never
    // exceeds 0.77. The date plays no part.
    const double angle = (hours - 6.0) / 12.0 * Ogre::Math::PI;
    const auto c = float(std::cos(angle));
    const auto s = float(std::sin(angle));
    return Vector3(-c, s * std::cos(kPathTilt), s * std::sin(kPathTilt));
}

// Alpha is ignored, because the black keys are opaque.
bool isBlack(const ColourValue& c)
{
    return c.r <= 0.0f && c.g <= 0.0f && c.b <= 0.0f;
}

// Elevation of each ring of the dome in degrees: dense at the horizon, where the colours turn.
const float kRingElevations[] = {-90, -30, -10, -3, 0, 4, 10, 20, 35, 55, 75, 90};
constexpr int kSegments = 32;
constexpr int kDiscSegments = 20;

// Point on the unit sphere, with segments counted from +z towards +x: elevation 0 and segment 8 of
// 32 give (1, 0, 0). At the two poles all segments fall on one point.
Vector3 onSphere(float elevationDegrees, int segment)
{
    const float e = Ogre::Degree(elevationDegrees).valueRadians();
    const float a = Ogre::Math::TWO_PI * float(segment) / float(kSegments);
    return Vector3(std::cos(e) * std::sin(a), std::sin(e), std::cos(e) * std::cos(a));
}

// The first build creates the section and later ones refill it, so rebuilding does not pile up
// sections. The caller must finish with end().
void beginSection(Ogre::ManualObject* object, const std::string& material)
{
    if (object->getSections().empty())
        object->begin(material, Ogre::RenderOperation::OT_TRIANGLE_LIST, Ogre::RGN_INTERNAL);
    else
        object->beginUpdate(0);
}

} // namespace

// The scene manager must not be null, as its name goes into the material name to keep the skies of
// different scenes apart. The objects must exist before apply() colours them.
SkySystem::SkySystem(Ogre::Root* root, Ogre::SceneManager* sceneManager)
    : root(root), sceneManager(sceneManager), materialName("Lumbra/Sky/" + sceneManager->getName())
{
    createSceneObjects();
    apply();
}

// Does nothing more if the owner has already called shutdown().
SkySystem::~SkySystem()
{
    shutdown();
}

void SkySystem::createSceneObjects()
{
    Ogre::MaterialPtr material =
        Ogre::MaterialManager::getSingleton().create(materialName, Ogre::RGN_INTERNAL);
    Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
    // Unlit, so the vertex colours appear exactly as computed.
    pass->setLightingEnabled(false);
    pass->setDepthCheckEnabled(false);
    pass->setDepthWriteEnabled(false);
    // The camera sits inside the dome, so faces must show whichever way they wind.
    pass->setCullingMode(Ogre::CULL_NONE);
    // Overrides the scene's fog with none; otherwise distant fog would cover the dome.
    pass->setFog(true, Ogre::FOG_NONE);

    Ogre::SceneNode* rootNode = sceneManager->getRootSceneNode();
    domeNode = rootNode->createChildSceneNode(kDomeNode);
    // The dome and both discs hang on one node, so a single move and scale carries the whole sky.
    const auto makeSkyObject = [this](const char* name, Ogre::uint8 queue) {
        Ogre::ManualObject* object = sceneManager->createManualObject(name);
        object->setDynamic(true);
        object->setRenderQueueGroup(queue);
        object->setCastShadows(false);
        object->setQueryFlags(0); // never picked by scene queries
        domeNode->attachObject(object);
        return object;
    };
    // Depth is neither tested nor written: the sky is drawn first and everything covers it.
    dome = makeSkyObject(kDome, Ogre::RENDER_QUEUE_SKIES_EARLY);
    // One queue later than the dome, so the discs are painted over it.
    sunDisc = makeSkyObject(kSunDisc, Ogre::uint8(Ogre::RENDER_QUEUE_SKIES_EARLY + 1));
    moonDisc = makeSkyObject(kMoonDisc, Ogre::uint8(Ogre::RENDER_QUEUE_SKIES_EARLY + 1));

    // Each light gets its own node, since its direction is set by turning that node.
    const auto makeLight = [this, rootNode](const char* name, const char* nodeName,
                                            Ogre::SceneNode*& node) {
        Ogre::Light* light = sceneManager->createLight(name);
        light->setType(Ogre::Light::LT_DIRECTIONAL);
        light->setSpecularColour(ColourValue::Black);
        light->setCastShadows(false);
        light->setQueryFlags(0);
        node = rootNode->createChildSceneNode(nodeName);
        node->attachObject(light);
        return light;
    };
    sun = makeLight(kSun, kSunNode, sunNode);
    moon = makeLight(kMoon, kMoonNode, moonNode);
}

void SkySystem::shutdown()
{
    if (shutDown)
        return;
    // Set before the teardown, so that a second call returns at once and later updates move only
    // the clock.
    shutDown = true;
    if (root != nullptr) {
        root->removeFrameListener(this);
        if (Ogre::RenderSystem* renderSystem = root->getRenderSystem()) {
            // The targets the sky listens on are not recorded here, so it is taken off every one;
            // where it was never added this has no effect.
            for (auto targets = renderSystem->getRenderTargetIterator(); targets.hasMoreElements();)
                targets.getNext()->removeListener(this);
        }
    }
    // Only objects that are still the sky's own are destroyed, so a scene cleared earlier causes
    // no double deletion. The scene manager itself must still exist at this point.
    for (const auto& [name, object] :
         {std::make_pair(kDome, dome), std::make_pair(kSunDisc, sunDisc),
          std::make_pair(kMoonDisc, moonDisc)}) {
        if (Ogre::ManualObject* live = liveManualObject(name, object))
            sceneManager->destroyManualObject(live);
    }
    for (const auto& [name, light] : {std::make_pair(kSun, sun), std::make_pair(kMoon, moon)}) {
        if (Ogre::Light* live = liveLight(name, light))
            sceneManager->destroyLight(live);
    }
    // Nodes go after the objects that were attached to them.
    for (const auto& [name, node] :
         {std::make_pair(kDomeNode, domeNode), std::make_pair(kSunNode, sunNode),
          std::make_pair(kMoonNode, moonNode)}) {
        if (Ogre::SceneNode* live = liveNode(name, node))
            sceneManager->destroySceneNode(live);
    }
    // With null pointers the lookups return null, and so do the light getters.
    dome = sunDisc = moonDisc = nullptr;
    sun = moon = nullptr;
    domeNode = sunNode = moonNode = nullptr;
    // The material goes last, once nothing of the sky uses it. The manager may already be gone if
    // Ogre was torn down first.
    if (Ogre::MaterialManager* materials = Ogre::MaterialManager::getSingletonPtr())
        materials->remove(materialName, Ogre::RGN_INTERNAL);
}

void SkySystem::setTimeOfDay(double hours)
{
    clock.setTimeOfDay(hours);
    apply();
}

// A step of 0 leaves the time alone but still applies changed settings to the scene.
void SkySystem::update(double realSeconds)
{
    clock.update(realSeconds);
    apply();
}

// Returning false would end Ogre's render loop.
bool SkySystem::frameStarted(const Ogre::FrameEvent& event)
{
    update(event.timeSinceLastFrame);
    return true;
}

// Runs for each viewport, so that several cameras in this scene each see the sky centred on
// themselves. Viewports showing another scene are left alone.
void SkySystem::preViewportUpdate(const Ogre::RenderTargetViewportEvent& event)
{
    Ogre::Camera* camera = event.source != nullptr ? event.source->getCamera() : nullptr;
    Ogre::SceneNode* node = liveNode(kDomeNode, domeNode);
    if (camera == nullptr || node == nullptr || camera->getSceneManager() != sceneManager)
        return;
    // Any radius between the clip planes will do: depth plays no part in drawing the sky.
    const Ogre::Real farClip = camera->getFarClipDistance();
    // A far distance of 0 means no far plane in Ogre, hence the fixed 10000. With near 1 and far
    // 5000 the radius is 2500.
    const Ogre::Real radius =
        std::max(farClip > 0 ? farClip * 0.5f : 10000.0f, camera->getNearClipDistance() * 4.0f);
    node->setPosition(camera->getDerivedPosition());
    // The geometry is built on a unit sphere, so the scale is the radius.
    node->setScale(radius, radius, radius);
}

// Looked up on every call; null after shutdown or once the light has been destroyed, so callers
// must check.
Ogre::Light* SkySystem::getSunLight() const
{
    return liveLight(kSun, sun);
}

Ogre::Light* SkySystem::getMoonLight() const
{
    return liveLight(kMoon, moon);
}

void SkySystem::apply()
{
    if (shutDown)
        return;
    // These members must be set before any geometry is built, because skyColourAt() reads them.
    towardsSun = towardsSunAt(clock.getTimeOfDay());
    const float elevation = towardsSun.y;
    const SkyKey key = keyAt(elevation);
    zenith = key.zenith;
    horizon = key.horizon;
    // The minimum works per channel: 0.25 grey against the night's (0.20, 0.22, 0.30) gives (0.25,
    // 0.25, 0.30).
    ambient = ColourValue(std::max(key.ambient.r, minimumAmbient.r),
                          std::max(key.ambient.g, minimumAmbient.g),
                          std::max(key.ambient.b, minimumAmbient.b), 1.0f);
    if (manageAmbient)
        sceneManager->setAmbientLight(ambient);
    if (manageFog) {
        // Only the colour changes; the mode, density and distances are read back and passed on as
        // they were.
        sceneManager->setFog(sceneManager->getFogMode(), horizon, sceneManager->getFogDensity(),
                             sceneManager->getFogStart(), sceneManager->getFogEnd());
    }

    if (Ogre::Light* light = getSunLight()) {
        light->setDiffuseColour(key.sun);
        // A black light is hidden so that it costs no light slot. This happens once the sun is at
        // -0.1 or lower.
        light->setVisible(!isBlack(key.sun));
    }
    // The light travels away from the sun, hence the minus sign; the moon, standing opposite,
    // shines along towardsSun.
    if (Ogre::SceneNode* node = liveNode(kSunNode, sunNode))
        node->setDirection(-towardsSun, Ogre::Node::TS_WORLD);
    // The moon stands opposite the sun and fades in as the sun goes down.
    const float moonStrength = smoothstep(0.0f, 0.2f, -elevation);
    // The strength is half at elevation -0.1 and full from -0.2 down.
    if (Ogre::Light* light = getMoonLight()) {
        light->setDiffuseColour(kMoonLight * moonStrength);
        light->setVisible(moonStrength > 0.0f);
    }
    if (Ogre::SceneNode* node = liveNode(kMoonNode, moonNode))
        node->setDirection(towardsSun, Ogre::Node::TS_WORLD);

    // A frozen clock changes nothing, so the geometry is built only when the sky moved.
    if (zenith == builtZenith && horizon == builtHorizon && towardsSun == builtTowardsSun)
        return;
    // The glow needs no copy of its own: it follows from the sun's height, which towardsSun
    // already holds.
    builtZenith = zenith;
    builtHorizon = horizon;
    builtTowardsSun = towardsSun;
    if (Ogre::ManualObject* object = liveManualObject(kDome, dome))
        buildDome(object, key.glow);
    if (Ogre::ManualObject* object = liveManualObject(kSunDisc, sunDisc)) {
        const ColourValue face = mix(kLowSunFace, kHighSunFace, smoothstep(0.0f, 0.3f, elevation));
        buildDisc(object, towardsSun, face, 0.035f, 0.16f, key.glow);
        // Hidden only at -0.1, when the whole core is below the horizon.
        object->setVisible(elevation > -0.1f);
    }
    if (Ogre::ManualObject* object = liveManualObject(kMoonDisc, moonDisc)) {
        // Runs from 0 at sun elevation 0.1 to 1 at -0.05. The face starts from the sky colour
        // behind it, so the moon emerges gradually instead of popping in.
        const float shown = smoothstep(-0.1f, 0.05f, -elevation);
        const ColourValue face = mix(skyColourAt(-towardsSun, key.glow), kMoonFace, shown);
        buildDisc(object, -towardsSun, face, 0.03f, 0.07f, key.glow);
        object->setVisible(shown > 0.0f);
    }
}

// The direction must have unit length. Above the horizon the square root brings the zenith colour
// in early: y = 0.25 is already halfway. Below, the horizon colour darkens, to 0.88 of itself at y
// = -0.1 and to 0.6 from a third downwards.
ColourValue SkySystem::skyColourAt(const Vector3& direction, const ColourValue& glow) const
{
    const float y = direction.y;
    ColourValue colour = y >= 0.0f ? mix(horizon, zenith, std::sqrt(y))
                                   : horizon * (1.0f - 0.4f * std::min(1.0f, -3.0f * y));
    // Clamped because an even power would turn the negative side into a second glow opposite the
    // sun. The eighth power keeps the glow narrow: 60 degrees away, 0.4 percent is left.
    const float nearSun = std::max(0.0f, direction.dotProduct(towardsSun));
    colour += glow * std::pow(nearSun, 8.0f);
    // Horizon plus glow can pass 1, as with 0.90 + 0.60 red at sunset.
    colour.saturate();
    colour.a = 1.0f;
    return colour;
}

void SkySystem::buildDome(Ogre::ManualObject* object, const ColourValue& glow)
{
    constexpr int rings = int(std::size(kRingElevations));
    object->estimateVertexCount(rings * kSegments);
    object->estimateIndexCount((rings - 1) * kSegments * 6);
    beginSection(object, materialName);
    // Ring by ring, so a vertex has the index ring * kSegments + segment, which the loop below
    // relies on.
    for (const float elevation : kRingElevations) {
        for (int segment = 0; segment < kSegments; ++segment) {
            const Vector3 p = onSphere(elevation, segment);
            object->position(p);
            object->colour(skyColourAt(p, glow));
        }
    }
    for (int ring = 0; ring + 1 < rings; ++ring) {
        for (int segment = 0; segment < kSegments; ++segment) {
            const auto a = Ogre::uint32(ring * kSegments + segment);
            // The modulo closes the ring: in ring 0, segment 31 joins vertices 31, 0, 32 and 63.
            const auto b = Ogre::uint32(ring * kSegments + (segment + 1) % kSegments);
            object->quad(a, b, b + kSegments, a + kSegments);
        }
    }
    object->end();
}

// A round face with a halo that fades into the dome's colour around it.
void SkySystem::buildDisc(Ogre::ManualObject* object, const Vector3& centre,
                          const ColourValue& core, float coreRadius, float haloRadius,
                          const ColourValue& glow)
{
    // u and v span the plane touching the sphere at centre, which must have unit length for both
    // to be unit vectors.
    const Vector3 u = centre.perpendicular();
    const Vector3 v = centre.crossProduct(u);
    object->estimateVertexCount(1 + 2 * kDiscSegments);
    // Each segment takes one triangle and one quad, 3 + 6 indices.
    object->estimateIndexCount(9 * kDiscSegments);
    beginSection(object, materialName);
    object->position(centre * 0.99f);
    object->colour(core);
    for (int i = 0; i < kDiscSegments; ++i) {
        const float a = Ogre::Math::TWO_PI * float(i) / float(kDiscSegments);
        // A step out in the plane, then normalised back onto the sphere, so the disc curves with
        // the dome.
        const Vector3 out = u * std::cos(a) + v * std::sin(a);
        object->position((centre + out * coreRadius).normalisedCopy() * 0.99f);
        object->colour(core);
        const Vector3 edge = (centre + out * haloRadius).normalisedCopy();
        object->position(edge * 0.99f);
        // The rim takes the dome's own colour for that direction, so the halo ends without a
        // visible edge.
        object->colour(skyColourAt(edge, glow));
    }
    for (int i = 0; i < kDiscSegments; ++i) {
        // Vertex 0 is the centre, followed by pairs of core and halo points. The last pair, 39 and
        // 40, joins back to 1 and 2.
        const auto inner = Ogre::uint32(1 + 2 * i);
        const auto nextInner = Ogre::uint32(1 + 2 * ((i + 1) % kDiscSegments));
        object->triangle(0, inner, nextInner);
        object->quad(inner, inner + 1, nextInner + 1, nextInner);
    }
    object->end();
}

// Returns the object only if the scene still holds it under that name. The known pointer is
// compared but never followed, so it may be stale. The name is checked first because Ogre's getter
// throws when nothing is found.
Ogre::ManualObject* SkySystem::liveManualObject(const std::string& name,
                                                Ogre::ManualObject* known) const
{
    if (known == nullptr || !sceneManager->hasManualObject(name))
        return nullptr;
    return sceneManager->getManualObject(name) == known ? known : nullptr;
}

Ogre::Light* SkySystem::liveLight(const std::string& name, Ogre::Light* known) const
{
    if (known == nullptr || !sceneManager->hasLight(name))
        return nullptr;
    // A different light that has taken the name is not the sky's to change or destroy.
    return sceneManager->getLight(name) == known ? known : nullptr;
}

// Lets preViewportUpdate() and apply() skip a node that was destroyed with the rest of the scene.
Ogre::SceneNode* SkySystem::liveNode(const std::string& name, Ogre::SceneNode* known) const
{
    if (known == nullptr || !sceneManager->hasSceneNode(name))
        return nullptr;
    return sceneManager->getSceneNode(name) == known ? known : nullptr;
}

} // namespace Lumbra
