// Bones files: what a section must hold to become a bone, the reader's order, and records
// generated from a skeleton.
#include "OgreMeshes.h"

#include "physics/BonesFile.h"

#include <OGRE/OgreBone.h>
#include <OGRE/OgreSkeleton.h>
#include <OGRE/OgreSkeletonManager.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Lumbra::BoneRecord;
using Lumbra::BonesFile;

// Flattens the records into one string, so a single comparison covers each field and the order of
// the records. The flags add text only when they are set, and an empty list gives "", which is
// what the cases expect when a section is refused.
std::string describe(const std::vector<BoneRecord>& records)
{
    std::string text;
    for (const BoneRecord& r : records) {
        std::ostringstream line;
        line << r.name << "<" << r.parentName << " L" << r.length << " R" << r.radius
             << (r.hinge ? " hinge" : "") << " S" << r.swing << " T" << r.twistMin << ".."
             << r.twistMax << (r.controlByParent ? " byParent" : "") << ";";
        text += line.str();
    }
    return text;
}

// A section body with the keys a bone needs, but no RagdollControlByParent, so its records never
// print "byParent". Each line ends in a newline because the tests append further keys or section
// headers straight after it.
const std::string complete = "BoneName = Arm\n"
                             "BoneParentName = None\n"
                             "BoneLength = 30\n"
                             "Radius = 0.7f\n"
                             "Hinge = True\n"
                             "Swing = 10.0f\n"
                             "TwistMax = 20.0f\n"
                             "TwistMin = -20.0f\n";

// Cuts one line out of the complete body, newline included, so that the remaining lines stay
// whole. The search is for the key followed by " =", and the key must be in the body: otherwise
// the position is npos and erase throws std::out_of_range.
std::string without(const std::string& key)
{
    std::string text = complete;
    const auto at = text.find(key + " =");
    return text.erase(at, text.find('\n', at) + 1 - at);
}

TEST(BonesFileTest, WhatASectionNeedsAndHowItIsRead)
{
    struct Case {
        const char* what;
        std::string text;
        std::string records;
    };
    // Each refused section differs from the complete one in a single respect, so an empty result
    // points at that key. Length is the exception among the numbers: leaving it out still gives a
    // bone, with length 0.
    const Case cases[] = {
        {"a whole section; reals stop at the 'f'", "[Bone_Arm]\n" + complete,
         "Arm<None L30 R0.7 hinge S10 T-20..20;"},
        {"other separators, spaces trimmed",
         "[Bone_Arm]\nBoneName:Arm\nBoneParentName\tNone\nBoneLength=12.5\nRadius :  2 \n"
         "Hinge = no\nSwing=5\nTwistMax=1\nTwistMin=-1\nRagdollControlByParent = true\n",
         "Arm<None L12.5 R2 S5 T-1..1 byParent;"},
        {"no length reads as 0", "[Bone_Arm]\n" + without("BoneLength"),
         "Arm<None L0 R0.7 hinge S10 T-20..20;"},
        {"sections come in order of their names, not the file's",
         "[Bone_Leg]\n" + complete + "[Bone_Arm]\n" + complete,
         "Arm<None L30 R0.7 hinge S10 T-20..20;Arm<None L30 R0.7 hinge S10 T-20..20;"},
        {"only sections named with Bone count", "[Limb_Arm]\n" + complete + complete, ""},
        {"no name", "[Bone_Arm]\n" + without("BoneName"), ""},
        {"no parent", "[Bone_Arm]\n" + without("BoneParentName"), ""},
        {"no radius", "[Bone_Arm]\n" + without("Radius"), ""},
        {"no hinge", "[Bone_Arm]\n" + without("Hinge"), ""},
        {"no swing", "[Bone_Arm]\n" + without("Swing"), ""},
        {"no twist", "[Bone_Arm]\n" + without("TwistMax"), ""},
        {"an empty value", "[Bone_Arm]\n" + without("TwistMin") + "TwistMin =\n", ""},
        {"empty file", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(describe(BonesFile::parse(c.text)), c.records) << c.what;
}

// A number the physics cannot hold leaves its bone out, with one error line saying where; the
// other bones stay.
TEST(BonesFileTest, NumbersPastWhatABodyCanHoldLeaveTheirBoneOut)
{
    struct Case {
        const char* key;
        const char* value;
    };
    // The values fail in different ways: not a number at all, infinite or not-a-number, or a plain
    // number that is too large. 1e38 would still fit a float and 7200 is harmless to store, so
    // these two show that a range is checked and not just the parsing.
    const Case cases[] = {
        {"BoneLength", "1e300"}, {"BoneLength", "nan"}, {"Radius", "1e38"},
        {"Radius", "inf"},       {"Swing", "7200"},     {"TwistMin", "-x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.value);
        const std::string text = "[Bone_A]\n" + complete + "[Bone_B]\n" + without(c.key) + c.key +
            " = " + c.value + "\n";
        testing::internal::CaptureStderr();
        const auto records = BonesFile::parse(text, "enemy.mesh.bones");
        // Fetched before the first assertion, since ASSERT_EQ returns from the test on failure and
        // would leave stderr captured.
        const std::string said = testing::internal::GetCapturedStderr();
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].name, "Arm");
        // The first letter of the key picks the expected limit: BoneLength and Radius are held to
        // 100000, Swing and TwistMin to 360. Both sections hold a bone called "Arm", so the
        // message goes by BoneName and not by the section's name.
        EXPECT_EQ(said,
                  "enemy.mesh.bones:18: " + std::string(c.key) + " \"" + c.value +
                      "\" is not a number within +-" +
                      (c.key[0] == 'B' || c.key[0] == 'R' ? "100000" : "360") +
                      "; the bone \"Arm\" is left out\n");
    }
}

TEST(BonesFileTest, SectionOrderDecidesTheFirstEntry)
{
    // Bone_B stands first in the text, yet the record from Bone_A must come first. The two carry
    // different bone names here, so the order shows in the result.
    const std::string text =
        "[Bone_B]\n" + complete + "[Bone_A]\n" + without("BoneName") + "BoneName = First\n";
    const auto records = BonesFile::parse(text);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].name, "First");
}

class SkeletonRecordsTest : public OgreMeshes {
protected:
    // Loaded, so that unloading it at the end deletes its bones.
    SkeletonRecordsTest() { skeleton->load(); }

    // Members are destroyed only after this body has run, so the pointer is reset by hand: the
    // fixture gives up its own reference before the manager drops its skeletons.
    ~SkeletonRecordsTest() override
    {
        skeleton.reset();
        Ogre::SkeletonManager::getSingleton().removeAll();
    }

    // Created as a manual resource, so no skeleton file is looked for and the tests add the bones
    // themselves. It is initialised before the constructor body, which loads it.
    Ogre::SkeletonPtr skeleton = Ogre::SkeletonManager::getSingleton().create("s", group, true);

    // Adds a bone at a position relative to its parent; a null parent makes a root. The parent has
    // to exist already, so bones are made from the root outwards. The position is set before
    // setInitialState, which takes the current pose as the binding pose.
    Ogre::Bone* bone(const std::string& name, const char* parent, const Ogre::Vector3& at)
    {
        Ogre::Bone* b = skeleton->createBone(name);
        if (parent)
            skeleton->getBone(parent)->addChild(b);
        b->setPosition(at);
        b->setInitialState();
        return b;
    }
};

// Pelvis -> Spine -> Chest -> Head, plus a zero-length "Neck" between Chest and Head that sits
// where Head begins, and an "Arm" on Chest whose first child sits at its own origin (its
// second child, with no recorded parent, hangs from that sibling).
TEST_F(SkeletonRecordsTest, ZeroLengthBonesGetNoRecordAndTheirChildrenHangOnAboveThem)
{
    bone("Pelvis", nullptr, Ogre::Vector3(0, 100, 0));
    bone("Spine", "Pelvis", Ogre::Vector3(0, 20, 0));
    bone("Chest", "Spine", Ogre::Vector3(0, 30, 0));
    bone("Neck", "Chest", Ogre::Vector3(0, 25, 0));
    bone("Head", "Neck", Ogre::Vector3(0, 0, 0));
    bone("Arm", "Chest", Ogre::Vector3(0, 20, 15));
    bone("ArmTwist", "Arm", Ogre::Vector3(0, 0, 0));
    bone("Hand", "ArmTwist", Ogre::Vector3(0, 0, 30));
    bone("Elbow", "Arm", Ogre::Vector3(0, -10, 0));

    // The scale of 2 doubles each distance: Pelvis reaches 20 to Spine and gets 40, and Head, a
    // leaf, lies 25 from Chest and gets 50. Elbow is 10 from Arm, which has no record, so it gets
    // 20 and names ArmTwist as its parent.
    const auto records = BonesFile::fromSkeleton(skeleton.get(), Ogre::Vector3(2, 2, 2));
    // Neck and Arm begin where their first child does; a leaf is measured from its parent.
    EXPECT_EQ(describe(records),
              "Pelvis<None L40 R0.7 S10 T-20..20;"
              "Spine<Pelvis L60 R0.7 S10 T-20..20;"
              "Chest<Spine L50 R0.7 S10 T-20..20;"
              "Head<Chest L50 R0.7 S10 T-20..20;"
              "ArmTwist<Chest L60 R0.7 S10 T-20..20;"
              "Hand<ArmTwist L60 R0.7 S10 T-20..20;"
              "Elbow<ArmTwist L20 R0.7 S10 T-20..20;");

    // What is written reads back as it was.
    auto sorted = records;
    // Parsing returns sections in order of their names, while the generated records follow the
    // skeleton, so the expected side is sorted before comparing.
    std::sort(sorted.begin(), sorted.end(),
              [](const BoneRecord& a, const BoneRecord& b) { return a.name < b.name; });
    EXPECT_EQ(describe(BonesFile::parse(BonesFile::format(records))), describe(sorted));
}

TEST(BonesFileTest, TheOutputFolderIsTheFirstLocationOfTheBonesSection)
{
    const std::string path = testing::TempDir() + "bones-resources.cfg";
    struct Case {
        const char* text;
        const char* folder;
    };
    const Case cases[] = {
        {"[General]\nFileSystem=media\n[Bones]\nFileSystem=media/bones\n", "media/bones"},
        {"[General]\nFileSystem=media\n", ""},
        {"[Bones]\n", ""},
    };
    for (const Case& c : cases) {
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before it is read. Opening it again truncates the file, and no case sees the text of the
        // one before.
        std::ofstream(path) << c.text;
        EXPECT_EQ(BonesFile::outputDirectory(path), c.folder) << c.text;
    }
    // A file that cannot be found gives an empty folder, just like a file without the section, and
    // does not throw.
    EXPECT_EQ(BonesFile::outputDirectory(path + ".missing"), "");
}

} // namespace
