/*
 * Reads ragdoll bone records from a mesh's bones file, writes them as text, and builds them from a
 * skeleton when asked. read finds the file and hands its text to parse, which drops incomplete or
 * bad sections one by one and keeps the rest. fromSkeleton works in two passes, first measuring
 * the bones and then linking the records, and format turns such records into text that parse
 * accepts. No state is kept between calls.
 */
#include "physics/BonesFile.h"

#include "base/SettingsText.h"

#include <OGRE/OgreBone.h>
#include <OGRE/OgreConfigFile.h>
#include <OGRE/OgreDataStream.h>
#include <OGRE/OgreLogManager.h>
#include <OGRE/OgreResourceGroupManager.h>
#include <OGRE/OgreSkeleton.h>
#include <OGRE/OgreStringConverter.h>

#include <sstream>

namespace Lumbra {

namespace {
// A tab, a colon or an equals sign ends a key, so a key itself can hold none of them.
const char* const separators = "\t:=";
// Model units: the game's figures are a few hundred tall.
constexpr double kLargestSize = 1e5;

void logNormal(const std::string& line)
{
    if (Ogre::LogManager* log = Ogre::LogManager::getSingletonPtr())
        log->logMessage(line, Ogre::LML_NORMAL);
}

// The nearest ancestor that does not sit where bone does, or the topmost one.
Ogre::Bone* effectiveParent(Ogre::Bone* bone)
{
    // With A at the origin and B and C both at (0, 5, 0), in a chain A, B, C, the result for C is
    // A, as B sits in the same place. Null comes back only for a bone without a parent.
    const Ogre::Vector3 p = bone->_getDerivedPosition();
    auto* ancestor = static_cast<Ogre::Bone*>(bone->getParent());
    while (ancestor) {
        auto* next = static_cast<Ogre::Bone*>(ancestor->getParent());
        if (ancestor->_getDerivedPosition() != p || !next)
            return ancestor;
        ancestor = next;
    }
    return nullptr;
}
} // namespace

bool BonesFile::exists(const std::string& meshName)
{
    auto& groups = Ogre::ResourceGroupManager::getSingleton();
    // The group is asked for first, because Ogre can throw when a resource is looked up in a group
    // it does not know.
    return groups.resourceGroupExists(GROUP) && groups.resourceExists(GROUP, fileName(meshName));
}

std::vector<BoneRecord> BonesFile::parse(const std::string& text, const std::string& source)
{
    // The stream reads the string's own memory and neither frees nor writes it, which is why the
    // const_cast does no harm; text has to outlive the stream.
    Ogre::DataStreamPtr stream(
        new Ogre::MemoryDataStream(const_cast<char*>(text.data()), text.size(), false, true));
    Ogre::ConfigFile file;
    file.load(stream, separators, true);

    std::vector<BoneRecord> records;
    // The reader hands sections out ordered by name, not as the file lists them.
    for (const auto& [section, settings] : file.getSettingsBySection()) {
        if (section.find("Bone") == std::string::npos)
            continue;
        // A missing key and an empty value both come back as "", so the checks below treat them
        // alike.
        auto value = [&](const char* key) { return file.getSetting(key, section, ""); };
        const char* required[] = {"BoneName", "BoneParentName", "Radius",  "Hinge",
                                  "Swing",    "TwistMax",       "TwistMin"};
        bool complete = true;
        for (const char* key : required)
            complete = complete && !value(key).empty();
        if (!complete)
            continue;
        BoneRecord r;
        r.name = value("BoneName");
        r.parentName = value("BoneParentName");
        r.hinge = Ogre::StringConverter::parseBool(value("Hinge"), false);
        // Past these a body or joint is nothing the physics can hold.
        const struct {
            const char* key;
            double limit;
            Ogre::Real& into;
        } numbers[] = {
            {"BoneLength", kLargestSize, r.length},
            {"Radius", kLargestSize, r.radius},
            {"Swing", 360, r.swing},
            {"TwistMax", 360, r.twistMax},
            {"TwistMin", 360, r.twistMin},
        };
        // The break leaves only this inner loop; complete carries the refusal out to the check
        // that skips the section. One bad number thus costs one bone, and the other sections are
        // still read.
        for (const auto& n : numbers) {
            const std::string given = value(n.key);
            if (given.empty())
                continue; // only the length may be missing, and reads as 0
            double read = 0;
            if (SettingsText::number(given, n.limit, read)) {
                n.into = Ogre::Real(read);
            } else {
                SettingsText::refuse(source, SettingsText::lineOf(text, section, n.key), n.key,
                                     given, n.limit, "the bone \"" + r.name + "\" is left out");
                complete = false;
                break;
            }
        }
        if (!complete)
            continue;
        r.controlByParent =
            Ogre::StringConverter::parseBool(value("RagdollControlByParent"), false);
        records.push_back(r);
    }
    return records;
}

std::vector<BoneRecord> BonesFile::read(const std::string& meshName)
{
    // Opening a resource that is not there would throw, so a mesh without a file is answered with
    // an empty list first.
    if (!exists(meshName))
        return {};
    Ogre::DataStreamPtr stream =
        Ogre::ResourceGroupManager::getSingleton().openResource(fileName(meshName), GROUP);
    return parse(stream->getAsString(), fileName(meshName));
}

std::string BonesFile::format(const std::vector<BoneRecord>& records)
{
    std::ostringstream out;
    for (const BoneRecord& r : records) {
        // The prefix is what makes parse pick the section up, since it looks for "Bone" in the
        // name: a record "Hips" becomes [Bone_Hips]. Name, parent and length come from the record;
        // the other lines are fixed text with BoneRecord's default values.
        out << "[Bone_" << r.name << "]\n";
        out << "BoneName = " << r.name << "\n";
        out << "BoneParentName = " << (r.parentName.empty() ? "None" : r.parentName) << "\n";
        out << "BoneLength = " << r.length << "\n";
        out << "Radius = 0.7f\n";
        out << "Hinge = False\n";
        out << "Swing = 10.0f\n";
        out << "TwistMax = 20.0f\n";
        out << "TwistMin = -20.0f\n";
        out << "\n";
    }
    return out.str();
}

std::vector<BoneRecord> BonesFile::fromSkeleton(Ogre::Skeleton* skeleton,
                                                const Ogre::Vector3& scale)
{
    std::vector<BoneRecord> records;
    std::vector<Ogre::Bone*> recordBones;
    if (!skeleton)
        return records;
    // The positions measured below are those of the current pose, so manually controlled bones are
    // reset too.
    skeleton->reset(true);
    for (unsigned short i = 0; i < skeleton->getNumBones(); ++i) {
        Ogre::Bone* bone = skeleton->getBone(i);
        const Ogre::Vector3 p = bone->_getDerivedPosition();
        Ogre::Vector3 v = Ogre::Vector3::ZERO;
        if (Ogre::Bone* parent = effectiveParent(bone))
            v = p - parent->_getDerivedPosition();
        if (bone->numChildren() > 0) {
            const Ogre::Vector3 child =
                static_cast<Ogre::Bone*>(bone->getChild(0))->_getDerivedPosition();
            // Only the first child is measured. When it sits on the bone, the bone gets no record,
            // whatever its other children are.
            if (child == p)
                continue;
            v = child - p;
        }
        // Scaling comes before the length is taken, so an uneven scale counts by the bone's
        // direction: (0, 2, 0) at scale (1, 10, 1) is 20 long.
        v *= scale;
        const float length = v.length();
        if (length == 0)
            continue;
        logNormal(bone->getName() + " - " + Ogre::StringConverter::toString(length, 6));
        BoneRecord r;
        r.name = bone->getName();
        r.length = length;
        records.push_back(r);
        // Both lists grow together, so one index means the same bone in each; the second pass
        // relies on it.
        recordBones.push_back(bone);
    }

    // Linking waits until the records are complete, because a parent may come later in the
    // skeleton's order than its child.
    for (std::size_t i = 0; i < records.size(); ++i) {
        BoneRecord& r = records[i];
        Ogre::Bone* e = effectiveParent(recordBones[i]);
        if (!e)
            continue;
        for (std::size_t j = 0; j < records.size(); ++j) {
            const BoneRecord& q = records[j];
            // A record that already hangs from this one cannot become its parent, or the two would
            // hang from each other. Take siblings A and B under a bone without a record: A is
            // linked to B, then B passes over A and stays at "None".
            if (q.parentName != "None" && q.parentName == r.name)
                continue;
            if (q.name == e->getName()) {
                r.parentName = q.name;
                break;
            }
            // A bone whose own parent has no record hangs from a sibling.
            auto* qParent = static_cast<Ogre::Bone*>(recordBones[j]->getParent());
            if (e->numChildren() > 0 && qParent && qParent->getName() == e->getName() && j != i) {
                r.parentName = q.name;
                break;
            }
        }
    }
    return records;
}

std::string BonesFile::outputDirectory(const std::string& resourcesCfg)
{
    Ogre::ConfigFile config;
    try {
        config.load(resourcesCfg, separators, true);
    } catch (const Ogre::Exception&) {
        return "";
    }
    const auto& sections = config.getSettingsBySection();
    const auto found = sections.find(GROUP);
    if (found == sections.end() || found->second.empty())
        return "";
    // The pair's value is the path and its key the location type: "FileSystem=../bones" gives
    // "../bones".
    return found->second.begin()->second;
}

} // namespace Lumbra
