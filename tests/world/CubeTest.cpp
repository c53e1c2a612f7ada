/*
 * Drives a cube that reads its boxes from a config file and builds them as entities under a scene
 * node, then checks what ends up in the scene. The fixture writes the config into a run folder,
 * registers that folder with Ogre's resource system and prepares a parent node and a positioned
 * cube; the tests call build themselves and read back blocks, renderers and entity counts. They
 * cover a good file, a second build, a file that cannot be found and unusable numbers. Captured
 * output counts as part of the result wherever errors or complaints matter.
 */
#include "core/ComponentFamily.h"
#include "presentation/OgreRendererComponent.h"
#include "tests/support/RenderTest.h"
#include "tests/support/RunFolder.h"
#include "world/Cube.h"

#include <OGRE/OgreEntity.h>
#include <OGRE/OgreMesh.h>
#include <OGRE/OgreResourceGroupManager.h>
#include <OGRE/OgreSceneManager.h>
#include <OGRE/OgreSceneNode.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

using namespace Lumbra;
using testing::HasSubstr;

namespace {

// Sections sort by name: Block1, Block2, Floor, ZBlock.
const char* const kConfig = "[Floor]\n"
                            "Width=1\nHeight=1\nDepth=1\n"
                            "[Block1]\n"
                            "Width=2\nHeight=3\nDepth=4\n"
                            "XOffset=10\nYOffset=20\nZOffset=30\nYaw=90\n"
                            "[Block2]\n"
                            "Width=2\nHeight=3\n"
                            "[ZBlock]\n"
                            "Width=1\nHeight=1\nDepth=1\nWidth=5\n"
                            "Yaw=30\nPitch=60\nRoll=90\n";

// A cube at (100, 0, -50) in a block whose node sits at (1000, 0, 0).
class CubeTest : public RenderTest {
protected:
    // A skip raised in the base SetUp only leaves that function, so IsSkipped has to be asked here
    // before the scene is touched. The file is written before its folder is registered, which lets
    // the cube open it by the bare name cube.cfg.
    void SetUp() override
    {
        RenderTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        files.write("cube.cfg", kConfig);
        Ogre::ResourceGroupManager::getSingleton().addResourceLocation(files.path.string(),
                                                                       "FileSystem", "General");
        // With the node this far from the origin, a box placed in world coordinates instead of
        // relative to the node would be off by 1000 on x.
        node =
            scene->getRootSceneNode()->createChildSceneNode("blockNode", Ogre::Vector3(1000, 0, 0));
        cube = std::make_unique<Cube>("cube", "cube.cfg");
        cube->changePosition(100, 0, -50);
    }

    void TearDown() override
    {
        cube.reset(); // the boxes go before the scene
        RenderTest::TearDown();
    }

    std::size_t entityCount() const
    {
        return scene->getMovableObjects(Ogre::EntityFactory::FACTORY_TYPE_NAME).size();
    }

    // Gives null when the block has no renderer component and also when that component is of
    // another type, so one null check covers both.
    static OgreRendererComponent* rendererOf(const GameObject* block)
    {
        return dynamic_cast<OgreRendererComponent*>(block->getComponent(ComponentFamily::RENDERER));
    }

    LumbraTest::RunFolder files;
    // The scene owns the node; the fixture only borrows it.
    Ogre::SceneNode* node = nullptr;
    // Stays null when SetUp returns early on a skip; the reset in TearDown then does nothing.
    std::unique_ptr<Cube> cube;
};

// The tolerance of 0.001 applies to each axis separately and absorbs float rounding.
void expectVector(const Ogre::Vector3& actual, const Ogre::Vector3& expected)
{
    EXPECT_TRUE(actual.positionEquals(expected, 1e-3f)) << actual << " != " << expected;
}

} // namespace

// Of the four sections two become boxes: Floor has all its sizes but is not a block section, and
// Block2 lacks Depth. ZBlock shows that a block section's name need not start with "Block".
TEST_F(CubeTest, EveryCompleteBlockSectionBecomesABoxUnderTheNode)
{
    cube->build(node, nullptr);

    const auto& blocks = cube->getBlocks();
    // Asserted rather than expected, because the loop below uses the block index to read the
    // two-entry table.
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0]->getID(), "cube_Block1");
    EXPECT_EQ(blocks[1]->getID(), "cube_ZBlock");
    EXPECT_EQ(entityCount(), 2u);

    struct Expected {
        Ogre::Vector3 position;
        Ogre::Vector3 scale;
        Ogre::Quaternion orientation;
    };
    const Ogre::Quaternion yaw30(Ogre::Degree(30), Ogre::Vector3::UNIT_Y);
    const Ogre::Quaternion pitch60(Ogre::Degree(60), Ogre::Vector3::UNIT_X);
    const Ogre::Quaternion roll90(Ogre::Degree(90), Ogre::Vector3::UNIT_Z);
    // Positions are relative to the node: the cube's (100, 0, -50) plus the offsets (10, 20, 30)
    // gives (110, 20, -20). ZBlock sets no offsets and so sits at the cube's own position. The
    // rows follow the section order.
    const Expected expected[] = {
        {{110, 20, -20}, {2, 3, 4}, Ogre::Quaternion(Ogre::Degree(90), Ogre::Vector3::UNIT_Y)},
        // The last of repeated keys counts; turned by yaw, then pitch, then roll.
        {{100, 0, -50}, {5, 1, 1}, yaw30 * pitch60 * roll90},
    };
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        SCOPED_TRACE(blocks[i]->getID());
        OgreRendererComponent* renderer = rendererOf(blocks[i]);
        ASSERT_NE(renderer, nullptr);
        EXPECT_EQ(renderer->getID(), blocks[i]->getID() + "_renderer");
        EXPECT_EQ(renderer->getMesh(), "cube.mesh");
        ASSERT_NE(renderer->getSceneNode(), nullptr);
        EXPECT_EQ(renderer->getSceneNode()->getParentSceneNode(), node);
        expectVector(renderer->getSceneNode()->getPosition(), expected[i].position);
        expectVector(renderer->getSceneNode()->getScale(), expected[i].scale);
        const Ogre::Quaternion orientation = renderer->getSceneNode()->getOrientation();
        // A quaternion and its negative describe the same turn, hence the absolute value. The dot
        // product is the cosine of half the angle between the two, so this bound allows about half
        // a degree.
        EXPECT_GT(std::abs(orientation.Dot(expected[i].orientation)), 1 - 1e-5)
            << orientation << " != " << expected[i].orientation;
        ASSERT_NE(blocks[i]->getComponent(ComponentFamily::FRAME_UPDATE), nullptr);
        EXPECT_EQ(blocks[i]->getComponent(ComponentFamily::FRAME_UPDATE)->getID(),
                  blocks[i]->getID() + "_frameListener");
    }
}

// If the first build's boxes stayed, the scene would hold four entities instead of two. The mesh
// is set before building, and the entity's mesh name shows that it replaced the default cube.mesh.
TEST_F(CubeTest, BuildingAgainReplacesTheBoxes)
{
    cube->setMesh("box.mesh");
    testing::internal::CaptureStdout();
    cube->build(node, nullptr);
    cube->build(node, nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), ""); // no "already attached" complaints

    ASSERT_EQ(cube->getBlocks().size(), 2u);
    EXPECT_EQ(entityCount(), 2u);
    EXPECT_EQ(rendererOf(cube->getBlocks()[0])->getEntity()->getMesh()->getName(), "box.mesh");
}

// The fixture's own cube is never built here, so the entity count of zero speaks for the lost cube
// alone.
TEST_F(CubeTest, AMissingFileIsOneLineNamingTheCubeAndTheFile)
{
    Cube lost("lostCube", "nowhere.cfg");
    testing::internal::CaptureStderr();
    lost.build(node, nullptr);
    const std::string printed = testing::internal::GetCapturedStderr();

    EXPECT_THAT(printed, HasSubstr("lostCube"));
    EXPECT_THAT(printed, HasSubstr("nowhere.cfg"));
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1);
    EXPECT_TRUE(lost.getBlocks().empty());
    EXPECT_EQ(entityCount(), 0u);
}

// A number the renderer cannot bound costs its block, with one error line saying where; the
// cube's other blocks are built.
TEST_F(CubeTest, ANumberPastWhatABoxCanBeCostsItsBlockOnly)
{
    struct Case {
        const char* key;
        const char* value;
        const char* limit;
    };
    // The values fail in different ways: nan and inf are not finite, 1e39 and -1e308 are beyond
    // the range of a float, and "tall" is no number at all. Sizes, offsets and angles each have
    // their own limit.
    const Case cases[] = {
        {"Depth", "nan", "1e+06"}, {"Width", "1e39", "1e+06"},  {"XOffset", "-1e308", "1e+07"},
        {"Yaw", "inf", "3600"},    {"Height", "tall", "1e+06"},
    };
    // The resource system finds the files of a folder when the folder is added.
    for (const Case& c : cases)
        files.write(std::string("bad/bad") + c.key + ".cfg",
                    "[Block1]\nWidth=1\nHeight=1\nDepth=1\n[Block2]\nWidth=1\nHeight=1\nDepth=1\n" +
                        std::string(c.key) + "=" + c.value + "\n");
    Ogre::ResourceGroupManager::getSingleton().addResourceLocation((files.path / "bad").string(),
                                                                   "FileSystem", "General");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const std::string name = std::string("bad") + c.key + ".cfg";
        // Each pass has its own cube, which is destroyed before the next one with the same ID is
        // made and before the scene goes.
        Cube bad("badCube", name);
        testing::internal::CaptureStderr();
        bad.build(node, nullptr);
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_EQ(printed,
                  name + ":9: " + c.key + " \"" + c.value + "\" is not a number within +-" +
                      c.limit + "; the block \"Block2\" is not built\n");
        ASSERT_EQ(bad.getBlocks().size(), 1u);
        EXPECT_EQ(bad.getBlocks()[0]->getID(), "badCube_Block1");
    }
}
