/*
 * Checks how a renderer's orientation is carried in an object's network state, using real scene
 * nodes. One test turns the sender's node, serializes its component and applies the bytes to a
 * second object. The other writes states by hand, so that it can send quaternions a sender's node
 * would not normally hold, and looks at what reaches the receiver's node.
 */
#include "tests/support/RenderTest.h"

#include "network/BitStream.h"
#include "network/ReplicatingNetworkComponent.h"
#include "presentation/OgreRendererComponent.h"

#include <OGRE/OgreSceneNode.h>
#include <gtest/gtest.h>

namespace {

using Lumbra::BitStream;
using Lumbra::OgreRendererComponent;
using Lumbra::ReplicatingNetworkComponent;

class OrientationTest : public RenderTest {
protected:
    // An object in the scene with a renderer and a network component.
    ReplicatingNetworkComponent* shown(const std::string& id)
    {
        auto* renderer = new OgreRendererComponent(id + "_renderer");
        renderer->setMesh("box.mesh");
        place(id, renderer);
        renderer->attachToScene(scene);
        auto* network = new ReplicatingNetworkComponent(id + "network");
        renderer->getOwner()->addGOC(network);
        return network;
    }

    static Ogre::SceneNode* nodeOf(ReplicatingNetworkComponent* network)
    {
        // The component is looked up under the general renderer name, so the cast is needed to
        // reach the scene node.
        auto* renderer = dynamic_cast<OgreRendererComponent*>(
            network->getOwner()->getComponent("Lumbra::RendererComponent"));
        return renderer->getSceneNode();
    }
};

TEST_F(OrientationTest, TheRenderersOrientationTravelsWithTheState)
{
    ReplicatingNetworkComponent* sender = shown("sender");
    ReplicatingNetworkComponent* receiver = shown("receiver");
    ASSERT_NE(nodeOf(sender), nullptr);
    // A tilted axis makes all four components non-zero and different, so a swapped or dropped one
    // shows.
    const Ogre::Quaternion turned(Ogre::Degree(135),
                                  Ogre::Vector3(0.2f, 1.0f, -0.3f).normalisedCopy());
    nodeOf(sender)->setOrientation(turned);

    BitStream written;
    sender->serialize(written);
    // The 32-byte position record, the bit that announces an orientation, four 32-bit floats and
    // the dead bit: 386 bits, sent as 49 bytes.
    EXPECT_EQ(written.GetNumberOfBitsUsed(), 32u * 8 + 1 + 128 + 1);
    BitStream read(written.GetData(), written.GetNumberOfBytesUsed());
    ASSERT_TRUE(receiver->deserialize(read, nullptr));
    const Ogre::Quaternion got = nodeOf(receiver)->getOrientation();
    // Compared exactly: the floats cross as raw bits, and normalising on arrival must not disturb
    // a quaternion that is already of unit length.
    EXPECT_EQ(got.w, turned.w);
    EXPECT_EQ(got.x, turned.x);
    EXPECT_EQ(got.y, turned.y);
    EXPECT_EQ(got.z, turned.z);
}

// An orientation that is not of unit length is scaled to one; one of about no length is no
// rotation at all and leaves the last one standing.
TEST_F(OrientationTest, AReceivedOrientationIsNormalisedOrRefused)
{
    ReplicatingNetworkComponent* receiver = shown("receiver");
    const Ogre::Quaternion before(Ogre::Degree(30), Ogre::Vector3::UNIT_Y);
    const struct {
        float wxyz[4];
        Ogre::Quaternion expected;
    } cases[] = {
        {{2, 0, 0, 0}, Ogre::Quaternion::IDENTITY},
        {{0, 0, 3, 4}, Ogre::Quaternion(0, 0, 0.6f, 0.8f)},
        {{0, 0, 0, 0}, before},
        {{1e-6f, 0, 0, 0}, before},
    };
    for (const auto& c : cases) {
        // Each case starts from the same rotation. For the refused ones this is also the expected
        // result, so a leftover from the case before would hide or fake a failure.
        nodeOf(receiver)->setOrientation(before);
        BitStream s;
        unsigned char record[32] = {};
        s.WriteAlignedBytes(record, sizeof record);
        // Announces the orientation; without this bit the next one would be taken as the dead
        // flag.
        s.Write1();
        s.WriteBits(reinterpret_cast<const unsigned char*>(c.wxyz), 128);
        s.Write0();
        BitStream read(s.GetData(), s.GetNumberOfBytesUsed());
        ASSERT_TRUE(receiver->deserialize(read, nullptr));
        const Ogre::Quaternion got = nodeOf(receiver)->getOrientation();
        EXPECT_TRUE(got.equals(c.expected, Ogre::Radian(1e-4f))) << c.wxyz[0] << " " << got;
        // The comparison above goes by angle and can accept a quaternion of the wrong length, so
        // the scaling is checked separately.
        EXPECT_NEAR(got.Norm(), 1.0f, 1e-5f) << c.wxyz[0];
    }
}

} // namespace
