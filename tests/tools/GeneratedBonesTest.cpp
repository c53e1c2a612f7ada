// Checks the generated ragdoll bones files against the skeletons they describe, read the way the
// game reads them: Ogre's config-file parser, sections in the order of their names.

#include <OGRE/OgreBone.h>
#include <OGRE/OgreConfigFile.h>
#include <OGRE/OgreDefaultHardwareBufferManager.h>
#include <OGRE/OgreLogManager.h>
#include <OGRE/OgreResourceGroupManager.h>
#include <OGRE/OgreRoot.h>
#include <OGRE/OgreSkeleton.h>
#include <OGRE/OgreSkeletonManager.h>
#include <OGRE/OgreStringConverter.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#ifndef TARVOK_TEST_MEDIA_DIR
#error "TARVOK_TEST_MEDIA_DIR must name the generated media folder"
#endif
#ifndef TARVOK_TEST_BONES_DIR
#error "TARVOK_TEST_BONES_DIR must name the generated bones folder"
#endif

namespace {
const char* const kGroup = "TarvokBonesTest";
// The shortest straight part the game gives a capsule.
const float kMinStraight = 0.2f;

struct Section {
    std::string section;
    std::string bone;
    std::string parent;
    float length = 0;
    float radius = 0;
    std::string hinge;
    float swing = 0;
    float twistMax = 0;
    float twistMin = 0;
};

// Segment a capsule's axis runs along in the bind pose (model space).
struct Capsule {
    Ogre::Vector3 a, b;
    float radius;
};

float distanceToSegment(const Ogre::Vector3& p, const Ogre::Vector3& a, const Ogre::Vector3& b)
{
    const Ogre::Vector3 ab = b - a;
    const float t =
        std::clamp((p - a).dotProduct(ab) / std::max(ab.squaredLength(), 1e-6f), 0.0f, 1.0f);
    return p.distance(a + ab * t);
}

// Good to a hundredth of the first segment's length, plenty for bodies tens of units across.
float distanceBetween(const Capsule& c, const Capsule& d)
{
    float best = 1e9f;
    for (int i = 0; i <= 100; ++i)
        best = std::min(best, distanceToSegment(c.a + (c.b - c.a) * (i / 100.0f), d.a, d.b));
    return best;
}

class GeneratedBones : public ::testing::TestWithParam<const char*> {
public:
    static void SetUpTestSuite()
    {
        log_ = std::make_unique<Ogre::LogManager>();
        log_->createLog("bones-test.log", true, false, true);
        root_ = std::make_unique<Ogre::Root>("", "", "");
        buffers_ = std::make_unique<Ogre::DefaultHardwareBufferManager>();
        Ogre::ResourceGroupManager::getSingleton().addResourceLocation(TARVOK_TEST_MEDIA_DIR,
                                                                       "FileSystem", kGroup);
    }

    static void TearDownTestSuite()
    {
        Ogre::SkeletonManager::getSingleton().removeAll();
        root_.reset();
        buffers_.reset();
        log_.reset();
    }

protected:
    void SetUp() override
    {
        const std::string model = GetParam();
        skeleton = Ogre::static_pointer_cast<Ogre::Skeleton>(
            Ogre::SkeletonManager::getSingleton().load(model + ".skeleton", kGroup));
        skeleton->reset(true);

        Ogre::ConfigFile file;
        file.load(std::string(TARVOK_TEST_BONES_DIR) + "/" + model + ".mesh.bones", "\t:=", true);
        for (const auto& entry : file.getSettingsBySection()) {
            // Ogre adds an unnamed section for lines before the first header.
            if (entry.first.empty() && entry.second.empty())
                continue;
            auto text = [&](const char* key) { return file.getSetting(key, entry.first); };
            auto number = [&](const char* key) {
                EXPECT_TRUE(Ogre::StringConverter::isNumber(text(key)))
                    << entry.first << ": " << key << " = '" << text(key) << "'";
                return Ogre::StringConverter::parseReal(text(key));
            };
            sections.push_back(Section{entry.first, text("BoneName"), text("BoneParentName"),
                                       number("BoneLength"), number("Radius"), text("Hinge"),
                                       number("Swing"), number("TwistMax"), number("TwistMin")});
        }
        ASSERT_FALSE(sections.empty());
        for (const Section& s : sections) {
            ASSERT_TRUE(skeleton->hasBone(s.bone)) << s.section << " names '" << s.bone << "'";
            ASSERT_TRUE(byBone.emplace(s.bone, &s).second) << s.bone << " has two sections";
        }
    }

    Ogre::Bone* bone(const Section& s) const { return skeleton->getBone(s.bone); }

    Capsule capsule(const Section& s) const
    {
        const Ogre::Bone* b = bone(s);
        const Ogre::Vector3 origin = b->_getDerivedPosition();
        const Ogre::Vector3 x = b->_getDerivedOrientation() * Ogre::Vector3::UNIT_X;
        const float total = std::max(s.length, 2 * s.radius + kMinStraight);
        return Capsule{origin + x * s.radius, origin + x * (total - s.radius), s.radius};
    }

    Ogre::SkeletonPtr skeleton;
    std::vector<Section> sections; // in the order the game reads them
    std::map<std::string, const Section*> byBone;

private:
    static inline std::unique_ptr<Ogre::LogManager> log_;
    static inline std::unique_ptr<Ogre::Root> root_;
    static inline std::unique_ptr<Ogre::DefaultHardwareBufferManager> buffers_;
};

// The game skips a section without "Bone" in its name or without one of these keys.
TEST_P(GeneratedBones, EverySectionIsOneTheGameReads)
{
    for (const Section& s : sections) {
        EXPECT_NE(s.section.find("Bone"), std::string::npos) << s.section;
        EXPECT_FALSE(s.parent.empty()) << s.section;
        EXPECT_EQ(s.hinge, "False") << s.section;
    }
}

// Only tips may be left out (they follow their parent); a gap inside a chain would leave the
// bones below it without a body.
TEST_P(GeneratedBones, EveryBoneWithChildrenHasASection)
{
    for (Ogre::Bone* b : skeleton->getBones()) {
        if (b->numChildren() > 0) {
            EXPECT_EQ(byBone.count(b->getName()), 1u) << b->getName();
        }
    }
}

TEST_P(GeneratedBones, EachBoneHangsFromItsNearestRecordedAncestor)
{
    int roots = 0;
    for (const Section& s : sections) {
        const Ogre::Node* up = bone(s)->getParent();
        while (up && !byBone.count(up->getName()))
            up = up->getParent();
        EXPECT_EQ(s.parent, up ? up->getName() : "None") << s.section;
        roots += s.parent == "None";
    }
    EXPECT_EQ(roots, 1);
}

// The first section read becomes the ragdoll's root.
TEST_P(GeneratedBones, RootIsReadFirst)
{
    EXPECT_EQ(sections.front().parent, "None") << sections.front().section;
}

// A bone is as long as the offset to its first child; a tip's own length must still hold its
// capsule, which the game never makes shorter than both caps and a short straight part.
TEST_P(GeneratedBones, CapsulesFollowTheSkeleton)
{
    for (const Section& s : sections) {
        const Ogre::Bone* b = bone(s);
        EXPECT_GT(s.radius, 0.1f) << s.section;
        if (b->numChildren() > 0) {
            EXPECT_NEAR(s.length,
                        b->getChild(0)->_getDerivedPosition().distance(b->_getDerivedPosition()),
                        0.01f)
                << s.section;
        } else {
            EXPECT_GE(s.length, 2 * s.radius + kMinStraight) << s.section;
        }
        const float overshoot = std::max(s.length, 2 * s.radius + kMinStraight) - s.length;
        EXPECT_LE(overshoot, s.radius) << s.section << " reaches past its bone";
    }
}

TEST_P(GeneratedBones, JointsMoveBothWays)
{
    for (const Section& s : sections) {
        EXPECT_GT(s.swing, 0.0f) << s.section;
        EXPECT_LT(s.swing, 180.0f) << s.section;
        EXPECT_LT(s.twistMin, 0.0f) << s.section;
        EXPECT_GT(s.twistMax, 0.0f) << s.section;
        EXPECT_GE(s.twistMin, -180.0f) << s.section;
        EXPECT_LE(s.twistMax, 180.0f) << s.section;
    }
}

// Joined bones pass through each other; all others collide, and capsules that start inside one
// another (or the ground) are thrown apart as the ragdoll takes over.
TEST_P(GeneratedBones, BindPoseCapsulesLeaveEachOtherAndTheGroundAlone)
{
    for (const Section& s : sections) {
        const Capsule c = capsule(s);
        EXPECT_GE(std::min(c.a.y, c.b.y) - c.radius, 0.0f) << s.section << " is in the ground";
        for (const Section& t : sections) {
            if (s.section >= t.section || s.parent == t.bone || t.parent == s.bone)
                continue;
            const Capsule d = capsule(t);
            EXPECT_GE(distanceBetween(c, d), c.radius + d.radius)
                << s.section << " overlaps " << t.section;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Media, GeneratedBones, ::testing::Values("player", "enemy"),
                         [](const auto& info) { return std::string(info.param); });
} // namespace
