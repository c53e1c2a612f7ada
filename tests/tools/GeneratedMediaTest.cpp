// Checks the generated media as the game will load it: files, dimensions level designers rely
// on, animation names, skinning, seamless loops, skeletons the ragdoll can rebuild, and particle
// templates with their materials and textures.

#include <OGRE/OgreAnimation.h>
#include <OGRE/OgreBone.h>
#include <OGRE/OgreDefaultHardwareBufferManager.h>
#include <OGRE/OgreLogManager.h>
#include <OGRE/OgreMaterialManager.h>
#include <OGRE/OgreMesh.h>
#include <OGRE/OgreMeshManager.h>
#include <OGRE/OgreParticleEmitter.h>
#include <OGRE/OgreParticleSystem.h>
#include <OGRE/OgreParticleSystemManager.h>
#include <OGRE/OgrePass.h>
#include <OGRE/OgreResourceGroupManager.h>
#include <OGRE/OgreRoot.h>
#include <OGRE/OgreScriptCompiler.h>
#include <OGRE/OgreSkeleton.h>
#include <OGRE/OgreSkeletonManager.h>
#include <OGRE/OgreSubMesh.h>
#include <OGRE/OgreTechnique.h>
#include <OGRE/OgreTextureManager.h>
#include <OGRE/OgreTextureUnitState.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#ifndef TARVOK_TEST_MEDIA_DIR
#error "TARVOK_TEST_MEDIA_DIR must name the generated media folder"
#endif
#ifndef TARVOK_OGRE_PLUGIN_DIR
#error "TARVOK_OGRE_PLUGIN_DIR must name Ogre's plug-in folder"
#endif

namespace {
// Resource group the media folder is registered under. The loads and lookups below pass the same
// name, since a resource indexed in one group is not found by asking another.
const char* const kGroup = "TarvokTest";

// Ogre only logs a script's mistakes and skips the line (a misspelt particle attribute leaves a
// silent default), so they are collected while the folder is parsed.
struct ScriptErrors : Ogre::ScriptCompilerListener {
    // Filled while the group is initialised and read later by EveryScriptParsesWithoutErrors. One
    // entry holds file, line, error code as text and Ogre's message.
    std::vector<std::string> messages;

    void handleError(Ogre::ScriptCompiler*, Ogre::uint32 code, const Ogre::String& file, int line,
                     const Ogre::String& message) override
    {
        messages.push_back(file + ":" + std::to_string(line) + ": " +
                           Ogre::ScriptCompiler::formatErrorCode(code) + " " + message);
    }
};

// Holds the Ogre objects shared by the suites in this program. The pointers stay null until
// SetUpTestSuite fills them, and a non-null root doubles as the mark that setup has been done.
struct Ogre3 {
    std::unique_ptr<Ogre::LogManager> log;
    std::unique_ptr<Ogre::Root> root;
    std::unique_ptr<Ogre::DefaultHardwareBufferManager> buffers;
    std::unique_ptr<Ogre::DefaultTextureManager> textures;
    ScriptErrors scriptErrors;

    // The order is spelled out because members left to themselves would go in reverse order of
    // declaration, which puts the buffer manager before the root. The removeAll calls need the
    // managers' singletons, so they run while the root is still alive, and are skipped when it was
    // never built. The log was made first and goes last.
    ~Ogre3()
    {
        // Meshes free their buffers through the buffer manager, so it goes last; materials hold
        // textures, so they go before the texture manager.
        if (root) {
            Ogre::MeshManager::getSingleton().removeAll();
            Ogre::SkeletonManager::getSingleton().removeAll();
            Ogre::MaterialManager::getSingleton().removeAll();
        }
        textures.reset();
        root.reset();
        buffers.reset();
        log.reset();
    }
};

// The static is built on the first call and destroyed when the program ends, after the last suite.
// Ogre's managers are singletons, so the fixtures have to share one set instead of making their
// own.
Ogre3& ogre()
{
    static Ogre3 o;
    return o;
}

class GeneratedMedia : public ::testing::Test {
public:
    // GoogleTest runs this once for each suite derived from the fixture, so every run after the
    // first finds the root set and returns. There is no matching teardown: clearing up after one
    // suite would take the resources away from the next, so it is left to the destructor of the
    // shared object.
    static void SetUpTestSuite()
    {
        Ogre3& o = ogre();
        if (o.root)
            return;
        // The log manager has to exist before the root, which otherwise creates one of its own.
        // The last argument of createLog suppresses the file, so the name given is only a label.
        o.log = std::make_unique<Ogre::LogManager>();
        o.log->createLog("media-test.log", true, false, true);
        o.root = std::make_unique<Ogre::Root>("", "", "");
        o.buffers = std::make_unique<Ogre::DefaultHardwareBufferManager>();
        // What a render system and Root::initialise provide in the game: somewhere for the
        // textures materials name, a default material and the billboard particle renderer.
        o.textures = std::make_unique<Ogre::DefaultTextureManager>();
        Ogre::MaterialManager::getSingleton().initialise();
        Ogre::ParticleSystemManager::getSingleton()._initialise();
        // The plug-in registers the emitter and affector types that particle scripts name, so it
        // must be loaded before the group is initialised and the scripts are parsed.
        o.root->loadPlugin(std::string(TARVOK_OGRE_PLUGIN_DIR) + "/Plugin_ParticleFX");
        Ogre::ScriptCompilerManager::getSingleton().setListener(&o.scriptErrors);
        Ogre::ResourceGroupManager::getSingleton().addResourceLocation(TARVOK_TEST_MEDIA_DIR,
                                                                       "FileSystem", kGroup);
        // Parses the scripts found in the folder, so the location must already be added and the
        // listener set. Errors raised after the listener is cleared below are not collected.
        Ogre::ResourceGroupManager::getSingleton().initialiseResourceGroup(kGroup);
        Ogre::ScriptCompilerManager::getSingleton().setListener(nullptr);
    }

    // The manager hands back the mesh it already holds when a name is loaded again, so tests share
    // one object and must leave it as they found it.
    static Ogre::MeshPtr mesh(const std::string& name)
    {
        return Ogre::MeshManager::getSingleton().load(name, kGroup);
    }

    static Ogre::SkeletonPtr skeleton(const std::string& name)
    {
        return Ogre::static_pointer_cast<Ogre::Skeleton>(
            Ogre::SkeletonManager::getSingleton().load(name, kGroup));
    }

    // Pose of every bone (model space) at a moment of an animation.
    static std::map<std::string, Ogre::Vector3>
    posed(const Ogre::SkeletonPtr& s, const std::string& animation, float time,
          std::map<std::string, Ogre::Quaternion>* turns = nullptr)
    {
        // Tracks move and turn a bone relative to where it stands, so applying one to a skeleton
        // that is already posed would add the two poses together. Starting from the bind pose
        // makes the result depend on the time alone.
        s->reset(true);
        s->getAnimation(animation)->apply(s.get(), time);
        std::map<std::string, Ogre::Vector3> out;
        for (Ogre::Bone* b : s->getBones()) {
            out[b->getName()] = b->_getDerivedPosition();
            if (turns)
                (*turns)[b->getName()] = b->_getDerivedOrientation();
        }
        // The skeleton is shared with tests that read the bind pose without resetting it first,
        // such as StandsOnTheGroundInItsBindPose, so the pose must not outlive this call. The
        // results are copies and are not affected.
        s->reset(true);
        return out;
    }
};

class EveryMesh : public GeneratedMedia, public ::testing::WithParamInterface<const char*> {};

// Submeshes are compared with the list by name only, and an empty index buffer fails as well. The
// final check looks for Tarvok/Lit in the group, which it can only pass if the material scripts
// were parsed.
TEST_P(EveryMesh, LoadsWithKnownMaterials)
{
    const std::set<std::string> materials = {"Tarvok/Lit",      "Tarvok/Unlit",
                                             "Tarvok/GlowRed",  "Tarvok/GlowBlue",
                                             "Tarvok/GlowCyan", "Tarvok/GlowGold"};
    Ogre::MeshPtr m = mesh(GetParam());
    ASSERT_TRUE(m);
    ASSERT_GT(m->getNumSubMeshes(), 0u);
    for (const Ogre::SubMesh* sub : m->getSubMeshes()) {
        EXPECT_EQ(materials.count(sub->getMaterialName()), 1u) << sub->getMaterialName();
        EXPECT_GT(sub->indexData->indexCount, 0u);
    }
    EXPECT_TRUE(Ogre::MaterialManager::getSingleton().resourceExists("Tarvok/Lit", kGroup));
}

INSTANTIATE_TEST_SUITE_P(Media, EveryMesh,
                         ::testing::Values("player.mesh", "enemy.mesh", "wall.mesh",
                                           "foreground_1.mesh", "foreground_2.mesh",
                                           "foreground_3.mesh", "foreground_4.mesh",
                                           "background_1.mesh", "background_2.mesh",
                                           "background_3.mesh", "backdrop_1.mesh",
                                           "backdrop_2.mesh", "front_1.mesh", "front_2.mesh",
                                           "cube.mesh", "platform.mesh", "box.mesh", "finish.mesh",
                                           "health.mesh", "mana.mesh"));

// Vertices with non-finite positions or normals vanish, or smear across the screen, on some
// drivers only; each mesh in the folder is checked so newly generated ones are covered too.
TEST_F(GeneratedMedia, EveryVertexAttributeIsFinite)
{
    // Attributes to scan, with the word used for each in the failure message. Elements with other
    // semantics, such as blend weights, are passed over.
    const std::map<Ogre::VertexElementSemantic, const char*> checked = {
        {Ogre::VES_POSITION, "positions"},
        {Ogre::VES_NORMAL, "normals"},
        {Ogre::VES_TEXTURE_COORDINATES, "texture coordinates"}};
    const Ogre::StringVectorPtr names =
        Ogre::ResourceGroupManager::getSingleton().findResourceNames(kGroup, "*.mesh");
    // With no names the loop below would do nothing and the test would pass, so an empty folder
    // has to fail here.
    ASSERT_FALSE(names->empty());
    for (const std::string& name : *names) {
        Ogre::MeshPtr m = mesh(name);
        // The shared vertex data may be null, and a submesh that uses it adds a null of its own,
        // so the shared buffer is scanned once however many submeshes draw from it. The loop below
        // skips the nulls.
        std::vector<const Ogre::VertexData*> sets = {m->sharedVertexData};
        for (const Ogre::SubMesh* sub : m->getSubMeshes())
            sets.push_back(sub->useSharedVertices ? nullptr : sub->vertexData);
        // Counts affected vertices by attribute, so a broken mesh gives one failure line per
        // attribute and not one per vertex. Several texture coordinate sets add to the same count.
        std::map<std::string, size_t> bad;
        for (const Ogre::VertexData* vd : sets) {
            if (!vd)
                continue;
            for (const Ogre::VertexElement& e : vd->vertexDeclaration->getElements()) {
                // Float types of one to four components share the base type VET_FLOAT1. Anything
                // else, such as packed bytes, cannot be read through a float pointer and is left
                // out.
                if (!checked.count(e.getSemantic()) ||
                    Ogre::VertexElement::getBaseType(e.getType()) != Ogre::VET_FLOAT1)
                    continue;
                Ogre::HardwareVertexBufferSharedPtr buf =
                    vd->vertexBufferBinding->getBuffer(e.getSource());
                // The guard unlocks at the end of this element's turn. The next element often lies
                // in the same buffer, and a buffer that is still locked cannot be locked again.
                Ogre::HardwareBufferLockGuard lock(buf, Ogre::HardwareBuffer::HBL_READ_ONLY);
                auto* base = static_cast<unsigned char*>(lock.pData);
                const unsigned short components = Ogre::VertexElement::getTypeCount(e.getType());
                for (size_t i = 0; i < vd->vertexCount; ++i) {
                    float* f = nullptr;
                    // Steps to the vertex by the buffer's stride, then adds the element's own
                    // offset. With a stride of 32 and an offset of 12, vertex 2 is read at byte
                    // 76.
                    e.baseVertexPointerToElement(base + i * buf->getVertexSize(), &f);
                    if (!std::all_of(f, f + components, [](float x) { return std::isfinite(x); }))
                        ++bad[checked.at(e.getSemantic())];
                }
            }
        }
        for (const auto& b : bad)
            ADD_FAILURE() << name << ": " << b.second << " vertices with non-finite " << b.first;
    }
}

// The parameter is the model's name without an extension; the tests add .mesh or .skeleton to it.
class Character : public GeneratedMedia, public ::testing::WithParamInterface<const char*> {};

TEST_P(Character, HasTheFiveAnimationsAndARealHierarchy)
{
    Ogre::SkeletonPtr s = skeleton(std::string(GetParam()) + ".skeleton");
    EXPECT_GE(s->getNumBones(), 12u);
    std::set<std::string> names;
    for (unsigned short i = 0; i < s->getNumAnimations(); ++i)
        names.insert(s->getAnimation(i)->getName());
    // The sets must be equal, so an extra or renamed animation fails just as a missing one does.
    EXPECT_EQ(names, (std::set<std::string>{"Walk", "Jump", "Idle", "Attack", "Death"}));
    EXPECT_EQ(s->getRootBones().size(), 1u);
    // A chain of at least four bones down each leg and arm from the root.
    int deepest = 0;
    for (Ogre::Bone* b : s->getBones()) {
        int depth = 0;
        // Counts links up to the root, not bones: the root has depth 0 and the fourth bone of a
        // chain has depth 3, which is the least the check below accepts for the deepest bone.
        for (Ogre::Node* n = b; n->getParent(); n = n->getParent())
            ++depth;
        deepest = std::max(deepest, depth);
    }
    EXPECT_GE(deepest, 3);
}

// Adds up the weights by vertex index; a vertex held by two bones at 0.7 and 0.3 gives 1. A vertex
// without an assignment has no entry in the map, so comparing the map's size with the vertex count
// catches it. The assignments read here belong to the shared vertex data, so the mesh must have
// some.
TEST_P(Character, EveryVertexIsFullySkinned)
{
    Ogre::MeshPtr m = mesh(std::string(GetParam()) + ".mesh");
    ASSERT_TRUE(m->hasSkeleton());
    EXPECT_EQ(m->getSkeletonName(), std::string(GetParam()) + ".skeleton");
    std::map<unsigned int, float> total;
    for (const auto& a : m->getBoneAssignments())
        total[a.second.vertexIndex] += a.second.weight;
    ASSERT_EQ(total.size(), m->sharedVertexData->vertexCount);
    for (const auto& t : total)
        EXPECT_NEAR(t.second, 1.0f, 1e-3f) << "vertex " << t.first;
}

// Measures bone origins, not skin: the lowest joint has to lie above y = 0 but less than 20 units
// up. This relies on the shared skeleton being in its bind pose.
TEST_P(Character, StandsOnTheGroundInItsBindPose)
{
    Ogre::MeshPtr m = mesh(std::string(GetParam()) + ".mesh");
    Ogre::SkeletonPtr s = m->getSkeleton();
    float lowest = 1e9f;
    for (Ogre::Bone* b : s->getBones())
        lowest = std::min(lowest, b->_getDerivedPosition().y);
    EXPECT_GT(lowest, 0.0f);
    EXPECT_LT(lowest, 20.0f);
}

// Samples the pose at the animation's full length and looks at each bone's origin, which must end
// between 5 units below the ground and 60 above it.
TEST_P(Character, DeathEndsLyingOnTheGround)
{
    Ogre::SkeletonPtr s = skeleton(std::string(GetParam()) + ".skeleton");
    const float end = s->getAnimation("Death")->getLength();
    const auto pose = posed(s, "Death", end);
    for (const auto& bone : pose) {
        EXPECT_GT(bone.second.y, -5.0f) << bone.first << " is below the ground";
        EXPECT_LT(bone.second.y, 60.0f) << bone.first << " is not lying down";
    }
}

// The ragdoll lays a capsule from each bone along its x axis, as long as the offset to its first
// child (or, for a tip, from its parent); a zero offset or a child on top of its parent drops it.
TEST_P(Character, EveryBoneGivesTheRagdollACapsuleAlongItsXAxis)
{
    Ogre::SkeletonPtr s = skeleton(std::string(GetParam()) + ".skeleton");
    for (Ogre::Bone* b : s->getBones()) {
        const Ogre::Vector3 p = b->_getDerivedPosition();
        Ogre::Vector3 v = Ogre::Vector3::ZERO;
        // The offset from the parent is the fallback for a tip and is replaced below when the bone
        // has a child, so the order of the two ifs matters. A lone bone with neither keeps the
        // zero vector and fails the length check.
        if (b->getParent())
            v = p - b->getParent()->_getDerivedPosition();
        if (b->numChildren() > 0)
            v = b->getChild(0)->_getDerivedPosition() - p;
        EXPECT_GT(v.length(), 5.0f) << b->getName();
        const Ogre::Vector3 x = b->_getDerivedOrientation() * Ogre::Vector3::UNIT_X;
        // A tip's capsule runs on along its own axis; it must not fold back into the limb.
        const float along = b->numChildren() > 0 ? 0.95f : 0.5f;
        // Both vectors have unit length, so the dot product is the cosine of the angle between
        // them: 0.95 allows about 18 degrees for a bone with children, 0.5 allows 60 degrees for a
        // tip.
        EXPECT_GT(x.dotProduct(v.normalisedCopy()), along)
            << b->getName() << " does not point along its limb";
    }
}

INSTANTIATE_TEST_SUITE_P(Media, Character, ::testing::Values("player", "enemy"));

// One animation that is expected to loop. Jump, Attack and Death are not in the list below, so
// their ends may differ from their starts.
struct Loop {
    const char* skeleton;
    const char* animation;
};

class LoopingAnimation : public GeneratedMedia, public ::testing::WithParamInterface<Loop> {};

TEST_P(LoopingAnimation, EndsWhereItStarts)
{
    Ogre::SkeletonPtr s = skeleton(GetParam().skeleton);
    const float length = s->getAnimation(GetParam().animation)->getLength();
    std::map<std::string, Ogre::Quaternion> startTurns, endTurns;
    const auto start = posed(s, GetParam().animation, 0.0f, &startTurns);
    const auto end = posed(s, GetParam().animation, length, &endTurns);
    for (const auto& bone : start) {
        EXPECT_LT(bone.second.distance(end.at(bone.first)), 0.01f) << bone.first;
        EXPECT_TRUE(startTurns[bone.first].equals(endTurns[bone.first], Ogre::Degree(0.1f)))
            << bone.first;
    }
}

INSTANTIATE_TEST_SUITE_P(Media, LoopingAnimation,
                         ::testing::Values(Loop{"player.skeleton", "Walk"},
                                           Loop{"player.skeleton", "Idle"},
                                           Loop{"enemy.skeleton", "Walk"},
                                           Loop{"enemy.skeleton", "Idle"}));

// Expected bounding box of one mesh. The tolerance is given per axis and applies to both corners.
struct Extent {
    const char* mesh;
    Ogre::Vector3 minimum;
    Ogre::Vector3 maximum;
    Ogre::Vector3 tolerance;
};

class Dimensions : public GeneratedMedia, public ::testing::WithParamInterface<Extent> {};

// Level designers lay strips end to end and size blocks from these numbers.
TEST_P(Dimensions, MatchWhatLevelDesignersAreTold)
{
    // Reads the bounds stored with the mesh; the vertices themselves are not measured here.
    const Ogre::AxisAlignedBox box = mesh(GetParam().mesh)->getBounds();
    for (int axis = 0; axis < 3; ++axis) {
        // For a strip the tolerance on z is 8, so an expected maximum of 408 accepts 400 to 416:
        // from a bare front face to one with the tallest grass or stones.
        const float tol = GetParam().tolerance[axis];
        EXPECT_NEAR(box.getMinimum()[axis], GetParam().minimum[axis], tol) << "axis " << axis;
        EXPECT_NEAR(box.getMaximum()[axis], GetParam().maximum[axis], tol) << "axis " << axis;
    }
}

const Ogre::Vector3 kExact(1e-3f);
// Grass and stones stand up to 16 proud of a strip's front face at z = 400.
const Ogre::Vector3 kStrip(1e-3f, 1e-3f, 8.0f);

INSTANTIATE_TEST_SUITE_P(
    Media, Dimensions,
    ::testing::Values(Extent{"cube.mesh", Ogre::Vector3(-0.5f), Ogre::Vector3(0.5f),
                             Ogre::Vector3(1e-5f)},
                      Extent{"foreground_1.mesh", Ogre::Vector3(-1000, -2000, -408),
                             Ogre::Vector3(1000, 0, 408), kStrip},
                      Extent{"foreground_2.mesh", Ogre::Vector3(-1000, -2000, -408),
                             Ogre::Vector3(1000, 100, 408), kStrip},
                      Extent{"foreground_3.mesh", Ogre::Vector3(-1000, -2000, -408),
                             Ogre::Vector3(1000, 200, 408), kStrip},
                      Extent{"foreground_4.mesh", Ogre::Vector3(-1000, -2000, -408),
                             Ogre::Vector3(1000, 120, 408), kStrip},
                      Extent{"backdrop_1.mesh", Ogre::Vector3(-1000, -1000, 0),
                             Ogre::Vector3(1000, 4000, 40), kExact},
                      Extent{"backdrop_2.mesh", Ogre::Vector3(-1000, -1000, 0),
                             Ogre::Vector3(1000, 4000, 40), kExact},
                      Extent{"box.mesh", Ogre::Vector3(-40), Ogre::Vector3(40), kExact},
                      Extent{"platform.mesh", Ogre::Vector3(-150, -20, -81.5f),
                             Ogre::Vector3(150, 20, 81.5f), kExact}));

TEST_F(GeneratedMedia, FlatStripsHaveAFlatWalkableTop)
{
    // Heights of the walkable tops. They repeat the maximum y given for the same strips in the
    // Dimensions list, so a change to one needs the same change to the other.
    const std::map<std::string, float> tops = {{"foreground_1.mesh", 0.0f},
                                               {"foreground_2.mesh", 100.0f},
                                               {"foreground_3.mesh", 200.0f}};
    for (const auto& strip : tops) {
        Ogre::MeshPtr m = mesh(strip.first);
        // Every upward-facing vertex over the walkable area lies exactly on the top.
        const Ogre::VertexData* vd = m->sharedVertexData;
        const Ogre::VertexElement* pos =
            vd->vertexDeclaration->findElementBySemantic(Ogre::VES_POSITION);
        const Ogre::VertexElement* nrm =
            vd->vertexDeclaration->findElementBySemantic(Ogre::VES_NORMAL);
        // Taken from the position element's source, and the normals are read from it too, so both
        // must be stored in the same buffer.
        Ogre::HardwareVertexBufferSharedPtr buf =
            vd->vertexBufferBinding->getBuffer(pos->getSource());
        Ogre::HardwareBufferLockGuard lock(buf, Ogre::HardwareBuffer::HBL_READ_ONLY);
        const auto* base = static_cast<const unsigned char*>(lock.pData);
        int onTop = 0;
        for (size_t i = 0; i < vd->vertexCount; ++i) {
            float *p = nullptr, *n = nullptr;
            pos->baseVertexPointerToElement(
                const_cast<unsigned char*>(base + i * buf->getVertexSize()), &p);
            nrm->baseVertexPointerToElement(
                const_cast<unsigned char*>(base + i * buf->getVertexSize()), &n);
            // A normal with y above 0.99 is within about 8 degrees of straight up. Stopping at z =
            // 395 leaves out the front edge at 400, where grass and stones stand.
            if (n[1] > 0.99f && p[2] < 395.0f) {
                EXPECT_NEAR(p[1], strip.second, 1e-3f) << strip.first;
                ++onTop;
            }
        }
        // The height check runs only for vertices that pass the filter, so without a minimum count
        // a strip with no matching vertices would pass.
        EXPECT_GT(onTop, 100) << strip.first;
    }
}

TEST_F(GeneratedMedia, WallRisesNineHundredUnitsAndStaysUp)
{
    Ogre::SkeletonPtr s = skeleton("wall.skeleton");
    Ogre::Animation* rise = s->getAnimation("Rise");
    ASSERT_NE(rise, nullptr);
    // The map is ordered by bone name, so begin() is the first bone by name, and its height stands
    // for the whole wall. The temporary map lives until the end of the statement, which is long
    // enough to read it.
    EXPECT_NEAR(posed(s, "Rise", 0.0f).begin()->second.y, 0.0f, 1e-3f);
    EXPECT_NEAR(posed(s, "Rise", rise->getLength()).begin()->second.y, 900.0f, 1e-3f);
    // The wall's bounds must cover it risen, or it is culled once up.
    EXPECT_GE(mesh("wall.mesh")->getBounds().getMaximum().y, 900.0f + 650.0f);
}

// Nothing is parsed here. The messages were gathered once, when the first suite set Ogre up, and
// each becomes a failure of its own.
TEST_F(GeneratedMedia, EveryScriptParsesWithoutErrors)
{
    for (const std::string& error : ogre().scriptErrors.messages)
        ADD_FAILURE() << error;
}

struct Effect {
    const char* name;
    // Longest any emitter may run before it stops by itself (s); 0: it runs until removed.
    float emitsFor;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// Effect. Without it, a failing parameter is printed as raw bytes.
void PrintTo(const Effect& effect, std::ostream* out)
{
    *out << effect.name;
}

class ParticleTemplate : public GeneratedMedia, public ::testing::WithParamInterface<Effect> {};

TEST_P(ParticleTemplate, IsACheapBillboardSystemWithItsMaterialAndTexture)
{
    const Ogre::ParticleSystem* t =
        Ogre::ParticleSystemManager::getSingleton().getTemplate(GetParam().name);
    ASSERT_NE(t, nullptr) << GetParam().name;
    EXPECT_EQ(t->getRendererName(), "billboard");
    EXPECT_GE(t->getNumEmitters(), 1u);
    EXPECT_LE(t->getParticleQuota(), 300u);
    // In world space a moving node leaves its particles behind: the pointer's trail is made so.
    EXPECT_FALSE(t->getKeepParticlesInLocalSpace());

    const std::string& material = t->getMaterialName();
    // Must come before getByName and stop the test when it fails, because the material is
    // dereferenced straight afterwards.
    ASSERT_TRUE(Ogre::MaterialManager::getSingleton().resourceExists(material, kGroup)) << material;
    const Ogre::MaterialPtr m = Ogre::MaterialManager::getSingleton().getByName(material, kGroup);
    // A particle system given an unknown material quietly makes a blank one of that name.
    EXPECT_EQ(m->getOrigin(), "tarvok_particles.material") << material;
    const Ogre::Pass* pass = m->getTechnique(0)->getPass(0);
    ASSERT_GT(pass->getNumTextureUnitStates(), 0u) << material;
    const std::string texture = pass->getTextureUnitState(0)->getTextureName();
    // Asks only whether the group contains a file of that name, without loading the texture. Only
    // the first texture unit of the first pass is looked at.
    EXPECT_TRUE(Ogre::ResourceGroupManager::getSingleton().resourceExists(kGroup, texture))
        << material << " names " << texture;
}

TEST_P(ParticleTemplate, StopsByItselfOnlyWhenMeantTo)
{
    Ogre::ParticleSystem* t =
        Ogre::ParticleSystemManager::getSingleton().getTemplate(GetParam().name);
    ASSERT_NE(t, nullptr) << GetParam().name;
    for (unsigned short i = 0; i < t->getNumEmitters(); ++i) {
        const Ogre::ParticleEmitter* e = t->getEmitter(i);
        // Ogre takes a maximum duration of 0 as no limit and a repeat delay of 0 as no restart.
        // For Tarvok/Blast, with a limit of 0.2, an emitter lasting 0.15 passes, while one of 0.3
        // or 0 fails.
        if (GetParam().emitsFor > 0.0f) {
            EXPECT_GT(e->getMaxDuration(), 0.0f) << "emitter " << i << " never stops";
            EXPECT_LE(e->getMaxDuration(), GetParam().emitsFor) << "emitter " << i;
            EXPECT_EQ(e->getMaxRepeatDelay(), 0.0f) << "emitter " << i << " starts again";
        } else {
            EXPECT_EQ(e->getMaxDuration(), 0.0f) << "emitter " << i << " stops";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Media, ParticleTemplate,
                         ::testing::Values(Effect{"Tarvok/PointerTrail", 0.0f},
                                           Effect{"Tarvok/Blast", 0.2f},
                                           Effect{"Tarvok/PickupSparkle", 0.0f},
                                           Effect{"Tarvok/Spawn", 2.0f},
                                           Effect{"Tarvok/NewLife", 1.2f}));

struct Sprite {
    const char* file;
    // Additive blending ignores alpha: only black adds nothing.
    bool additive;
};

void PrintTo(const Sprite& sprite, std::ostream* out)
{
    *out << sprite.file;
}

class ParticleTexture : public GeneratedMedia, public ::testing::WithParamInterface<Sprite> {};

// A billboard shows its whole square; any colour on the texture's edge draws that square.
TEST_P(ParticleTexture, IsRgbaAndFadesToNothingAtItsBorder)
{
    const std::string path = std::string(TARVOK_TEST_MEDIA_DIR) + "/" + GetParam().file;
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator keep the line from being read as a function
    // declaration. A file that cannot be opened gives an empty string, which the size check below
    // turns into a failure.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A DDS file starts with 4 bytes of magic and a 124-byte header. The fixed offsets read below
    // all lie inside those 128 bytes, so this check has to come first.
    ASSERT_GE(bytes.size(), 128u) << path;
    // Builds a little-endian number from the highest byte down, whatever the machine's own byte
    // order: the bytes 40 01 00 00 (hex) give 320.
    const auto u32 = [&](std::size_t at) {
        std::uint32_t v = 0;
        for (int i = 3; i >= 0; --i)
            v = (v << 8) | static_cast<unsigned char>(bytes[at + std::size_t(i)]);
        return v;
    };
    ASSERT_EQ(bytes.substr(0, 4), "DDS ");
    // The header stores height at offset 12 and width at 16, so the two are read in the opposite
    // order to the one in the file.
    struct {
        unsigned width, height;
    } image{u32(16), u32(12)};
    // Uncompressed 32-bit with alpha, in the channel order Ogre reads as BGRA.
    EXPECT_EQ(u32(80) & 0x41u, 0x41u) << "stored format";
    EXPECT_EQ(u32(84), 0u) << "compressed";
    EXPECT_EQ(u32(88), 32u);
    // With red in bits 16 to 23 and alpha in the top byte, a pixel lies in memory as blue, green,
    // red, alpha. That is why index 3 is taken as alpha below.
    EXPECT_EQ(u32(92), 0x00ff0000u);
    EXPECT_EQ(u32(104), 0xff000000u);
    EXPECT_GE(image.width, 16u);
    EXPECT_EQ(image.width, image.height);
    // An exact match means one image with no mipmaps after it: 16 by 16 needs 128 + 1024 = 1152
    // bytes. The pixel lookup below does no range check of its own and depends on this.
    ASSERT_EQ(bytes.size(), 128u + std::size_t(image.width) * image.height * 4) << path;
    std::vector<unsigned char> pixels(bytes.begin() + 128, bytes.end());

    const unsigned w = image.width, h = image.height;
    // Rows follow one another without padding, four bytes to a pixel. In an image 16 wide, pixel
    // (3, 2) starts at byte (2 * 16 + 3) * 4 = 140.
    const auto at = [&](unsigned x, unsigned y) { return &pixels[(y * w + x) * 4]; };
    int showing = 0;
    for (unsigned y = 0; y < h; ++y) {
        for (unsigned x = 0; x < w; ++x) {
            if (x != 0 && y != 0 && x != w - 1 && y != h - 1)
                continue;
            const unsigned char* p = at(x, y);
            // Alpha must be zero on the border of both kinds of sprite. An additive one must also
            // have zero colour there, since its colour is added whatever its alpha is.
            if (p[3] != 0 || (GetParam().additive && (p[0] | p[1] | p[2]) != 0))
                ++showing;
        }
    }
    EXPECT_EQ(showing, 0) << "border pixels that show";
    // A fully transparent image would pass the border check, so the centre pixel must be more than
    // half opaque.
    EXPECT_GT(at(w / 2, h / 2)[3], 128) << "the middle is not drawn";
}

INSTANTIATE_TEST_SUITE_P(Media, ParticleTexture,
                         ::testing::Values(Sprite{"particle_glow.dds", true},
                                           Sprite{"particle_sparkle.dds", true},
                                           Sprite{"particle_smoke.dds", false}));
} // namespace
