/*
 * Builds a robed wizard in code and writes his skeleton with five animation clips, his ragdoll
 * bones and his skinned mesh. generate() places the joints with layout(), adds the clips, then
 * builds the body around the same joints so that limbs and bones line up. The model faces +x with
 * y up and its right side at positive z. Poses are turns away from the rest position; the first
 * angle is about z, where a positive value swings a hanging limb forward and tips the upright
 * torso back.
 */
#include "PlayerModel.h"

#include "HumanoidSkeleton.h"
#include "MediaWriter.h"
#include "RagdollBones.h"

#include <OGRE/OgreMath.h>

#include <algorithm>
#include <cmath>

using Ogre::ColourValue;
using Ogre::Vector3;
using H = HumanoidSkeleton;

namespace {
const ColourValue kRobe(0.16f, 0.26f, 0.66f);
const ColourValue kRobeDark(0.10f, 0.15f, 0.42f);
const ColourValue kHat(0.20f, 0.22f, 0.62f);
const ColourValue kGold(0.95f, 0.76f, 0.22f);
const ColourValue kBelt(0.42f, 0.25f, 0.12f);
const ColourValue kSkin(0.96f, 0.76f, 0.62f);
const ColourValue kBeard(0.93f, 0.93f, 0.91f);
const ColourValue kTrousers(0.22f, 0.18f, 0.30f);
const ColourValue kBoots(0.36f, 0.21f, 0.10f);
const ColourValue kWood(0.55f, 0.35f, 0.17f);
const ColourValue kGem(0.45f, 0.92f, 1.0f);
const ColourValue kEye(0.08f, 0.08f, 0.12f);

// Joints of the standing rest pose, ground at y = 0, with limbs given for the right side.
// buildBody() derives the limb rods from these, but boots, torso, head, hat and staff use their
// own numbers, so moving a joint means adjusting those by hand.
H::Layout layout()
{
    H::Layout l;
    l.pelvis = Vector3(0, 96, 0);
    l.spine = Vector3(0, 110, 0);
    l.chest = Vector3(0, 127, 0);
    l.neck = Vector3(1, 150, 0);
    l.crown = Vector3(2, 178, 0);
    l.shoulder = Vector3(0, 142, 18);
    l.elbow = Vector3(3, 117, 21);
    l.wrist = Vector3(11, 97, 21);
    l.fingertip = Vector3(15, 87, 21);
    l.hip = Vector3(0, 91, 10);
    l.knee = Vector3(2, 51, 10);
    l.ankle = Vector3(0, 10, 10);
    l.ball = Vector3(9, 3, 10);
    l.toe = Vector3(17, 3, 10);
    return l;
}

float clamp01(float v)
{
    return std::min(1.0f, std::max(0.0f, v));
}

// Each solid takes the bone, skin and material set on m at that moment, so the order of the setter
// calls decides what moves with what.
void buildBody(MeshData& m, const H& skeleton)
{
    const H::Layout& l = skeleton.layout();
    m.setColourJitter(0.04f);

    for (int side = 0; side < 2; ++side) {
        const bool left = side == 0;
        auto at = [left](const Vector3& v) { return left ? H::mirror(v) : v; };
        const H::Bone thigh = left ? H::ThighL : H::ThighR;
        const H::Bone shin = left ? H::ShinL : H::ShinR;
        const H::Bone foot = left ? H::FootL : H::FootR;
        const H::Bone upper = left ? H::UpperArmL : H::UpperArmR;
        const H::Bone lower = left ? H::LowerArmL : H::LowerArmR;
        const H::Bone hand = left ? H::HandL : H::HandR;

        const H::Bone toe = left ? H::ToeL : H::ToeR;
        m.setBone(foot);
        m.box(at(Vector3(2.5f, 5, 10)), Vector3(20, 10, 12), kBoots);
        m.setBone(toe);
        // Reaches from x = 7, behind the ball joint at x = 9, and overlaps the foot box up to x =
        // 12.5, so no gap opens when the toes bend.
        m.box(at(Vector3(12.5f, 4, 10)), Vector3(11, 8, 11.5f), kBoots * 0.85f);
        m.setBone(shin);
        m.rod(at(l.ankle + Vector3(0, -2, 0)), at(l.ankle + Vector3(0, 16, 0)), 6.5f, 6.5f, 7,
              kBoots);
        // The trouser leg starts two units below the top of the boot shaft and is thinner, so the
        // seam stays hidden.
        m.rod(at(l.ankle + Vector3(0, 14, 0)), at(l.knee), 5.5f, 6.5f, 7, kTrousers);
        // Centred on the joint and a little wider than the rods that meet there, to fill the wedge
        // that opens when the knee bends.
        m.sphere(at(l.knee), Vector3(6.8f), 7, 4, kTrousers);
        m.setBone(thigh);
        m.rod(at(l.knee), at(l.hip + Vector3(0, -8, -2)), 6.5f, 7.0f, 7, kTrousers);

        m.setBone(upper);
        m.sphere(at(l.shoulder), Vector3(8.0f, 8.0f, 7.5f), 8, 5, kRobe);
        m.rod(at(l.shoulder), at(l.elbow), 6.8f, 6.2f, 7, kRobe);
        m.setBone(lower);
        m.sphere(at(l.elbow), Vector3(6.3f), 7, 4, kRobe);
        const Vector3 cuff = l.elbow + (l.wrist - l.elbow) * 0.82f;
        m.rod(at(l.elbow), at(cuff), 6.0f, 9.5f, 8, kRobe);
        m.rod(at(cuff), at(l.wrist + (l.wrist - l.elbow) * 0.06f), 9.6f, 10.4f, 8, kGold);
        m.setBone(hand);
        m.sphere(at(l.wrist + (l.fingertip - l.wrist) * 0.45f), Vector3(4.8f, 6.0f, 4.2f), 6, 4,
                 kSkin);
    }

    // Robe skirt: its hem follows the thighs so the legs stay covered while walking.
    const MeshData::SkinFunction skirt = [](const Vector3& p) {
        // Zero at the waist (y = 97) and 0.8 at the hem (y = 38, 59 units lower), so the pelvis
        // keeps at least a fifth of the weight.
        const float reach = 0.8f * std::pow(clamp01((97.0f - p.y) / 59.0f), 1.3f);
        // Shares the pull between the legs across 22 units of z: from z = 11 outwards only the
        // right thigh counts, from z = -11 only the left. At the middle of the hem the weights are
        // 0.2, 0.4 and 0.4; the three always add up to 1.
        const float right = clamp01(0.5f + p.z / 22.0f);
        return std::vector<MeshData::BoneWeight>{{H::Pelvis, 1.0f - reach},
                                                 {H::ThighR, reach * right},
                                                 {H::ThighL, reach * (1.0f - right)}};
    };
    m.setSkin(skirt);
    // Open at both ends: the belt starts lower, at y = 93, and is slightly wider, so it covers the
    // top edge. The phase is half of one of the 12 sides; the torso uses the same one so that the
    // facets line up.
    m.lathe({{38, 28.5f, 24.5f, kGold, 2.0f},
             {45, 28.0f, 24.0f, kRobe, 2.0f},
             {60, 25.5f, 21.5f, kRobe, 1.5f},
             {80, 21.5f, 19.0f, kRobe, 1.0f},
             {97, 16.3f, 14.8f, kRobe}},
            12, false, false, Ogre::Math::PI / 12.0f);

    m.setSkin([](const Vector3& p) {
        return H::blendByHeight(
            p.y, {{100, H::Pelvis}, {110, H::Spine}, {120, H::Spine}, {132, H::Chest}});
    });
    m.lathe({{93, 16.8f, 15.2f, kBelt},
             {104, 16.8f, 15.2f, kRobe},
             {116, 15.5f, 14.5f, kRobe, 0.5f},
             {130, 16.5f, 16.5f, kRobe, 1.5f},
             {142, 13.5f, 17.5f, kGold, 1.0f},
             {147, 10.0f, 12.0f, kGold, 1.0f},
             {150, 6.0f, 6.5f, kSkin, 1.0f}},
            12, false, true, Ogre::Math::PI / 12.0f);
    m.setBone(H::Pelvis);
    m.box(Vector3(17.0f, 98.5f, 0), Vector3(3, 9, 9), kGold);
    m.setBone(H::Chest);
    m.box(Vector3(16.5f, 128, 0), Vector3(2.5f, 26, 5), kGold);

    // Head with a white beard, bushy brows and a tall pointed hat.
    m.setBone(H::Head);
    m.sphere(Vector3(3, 162, 0), Vector3(11.0f, 12.5f, 10.5f), 10, 7, kSkin);
    m.rod(Vector3(12.5f, 163, 0), Vector3(18.0f, 158.5f, 0), 2.6f, 0.8f, 5, kSkin * 0.95f);
    for (float z : {-4.6f, 4.6f}) {
        m.box(Vector3(12.6f, 165.5f, z), Vector3(2.2f, 2.6f, 2.6f), kEye);
        m.box(Vector3(12.4f, 169.0f, z * 1.05f), Vector3(3.0f, 2.2f, 5.0f), kBeard);
    }
    m.sphere(Vector3(-5, 160, 0), Vector3(8.0f, 10.0f, 10.5f), 8, 5, kBeard * 0.92f);
    m.box(Vector3(14.5f, 156.5f, 0), Vector3(3.0f, 3.0f, 12.0f), kBeard);
    // The beard is lathed upwards and then turned by -170 degrees, so it hangs down and slightly
    // forward: its tip, 30 units along, ends near x = 16.7, y = 128.
    m.pushTransform(MeshData::placement(Vector3(9.5f, 157.5f, 0),
                                        Ogre::Quaternion(Ogre::Degree(-170), Vector3::UNIT_Z)));
    m.lathe(
        {{0, 8.0f, 9.5f, kBeard}, {14, 5.5f, 6.5f, kBeard, -1.0f}, {30, 0.5f, 0.5f, kBeard, -2.0f}},
        7, true, false);
    m.popTransform();

    m.pushTransform(MeshData::placement(Vector3(2, 167, 0),
                                        Ogre::Quaternion(Ogre::Degree(9), Vector3::UNIT_Z)));
    // The first rings run out along the underside of the brim, up its edge and back in on top. The
    // negative offsets bend the cone backwards, and the last ring has radius 0, which closes the
    // tip without a cap.
    m.lathe({{0, 12.0f, 12.0f, kHat},
             {0, 26.0f, 25.0f, kHat},
             {3, 26.0f, 25.0f, kHat},
             {3, 12.6f, 12.6f, kGold},
             {9, 12.2f, 12.2f, kHat},
             {24, 8.0f, 8.0f, kHat, -2.0f},
             {38, 4.5f, 4.5f, kHat, -6.0f},
             {48, 2.0f, 2.0f, kHat, -11.0f},
             {53, 0.0f, 0.0f, kHat, -16.0f}},
            10, false, false);
    m.popTransform();

    // Staff held upright in the right hand, with a glowing gem in a three-pronged claw.
    m.setBone(H::HandR);
    // Runs the shaft through the right hand, whose sphere is centred near (12.8, 92.5, 21). The
    // whole staff hangs on the hand bone, so a turn of the arm swings it unless uprightStaff()
    // makes up for it.
    const float sx = 14.0f, sz = 22.5f;
    m.rod(Vector3(sx, 3, sz), Vector3(sx, 188, sz), 2.0f, 2.6f, 6, kWood);
    m.sphere(Vector3(sx, 190, sz), Vector3(4.0f, 3.5f, 4.0f), 6, 3, kWood * 0.8f);
    for (int k = 0; k < 3; ++k) {
        const float a = Ogre::Math::TWO_PI * static_cast<float>(k) / 3.0f + 0.4f;
        const Vector3 out(std::cos(a) * 6.0f, 0, std::sin(a) * 6.0f);
        m.rod(Vector3(sx, 190, sz), Vector3(sx, 196, sz) + out, 1.3f, 1.0f, 4, kWood * 0.8f);
        m.rod(Vector3(sx, 196, sz) + out, Vector3(sx, 208, sz) + out * 0.4f, 1.0f, 0.6f, 4,
              kWood * 0.8f);
    }
    m.setMaterial("Tarvok/GlowCyan");
    // Four slices and two stacks turn the sphere into an eight-sided crystal.
    m.sphere(Vector3(sx, 201, sz), Vector3(5.0f, 8.0f, 5.0f), 4, 2, kGem);
    m.setMaterial("Tarvok/Lit");
}

// Keeps the staff upright whatever the right arm does.
void uprightStaff(Pose& p, float tilt = 0.0f)
{
    // The hand gets whatever brings upper arm, forearm and hand to tilt in total, so call this
    // after posing the arm. The hand's present angle is subtracted because turn() adds, which lets
    // it work on a copied pose: from strike to hold the arm goes from 92 to 88, the tilt from -82
    // to -78 and the hand from -174 to -166. A lean of the torso is not counted.
    const float arm = p.angles(H::UpperArmR).z + p.angles(H::LowerArmR).z;
    p.turn(H::HandR, tilt - arm - p.angles(H::HandR).z);
}

Pose idle(float t)
{
    // One full sine over 2.4 s, the length of the clip, so it loops without a step.
    const float s = std::sin(Ogre::Math::TWO_PI * t / 2.4f);
    Pose p;
    p.shift(H::Pelvis, Vector3(0, -1.0f - 0.6f * s, 0));
    p.turn(H::Spine, -2.0f + 0.8f * s)
        .turn(H::Chest, 1.5f * s)
        .turn(H::Head, 2.0f * s, 0, 4.0f * s);
    // Thigh, shin and foot sum to zero for every s (5 - 10 + 5 and 0.6 - 1.2 + 0.6), so the soles
    // stay level while the knees flex.
    for (H::Bone b : {H::ThighL, H::ThighR})
        p.turn(b, 5.0f + 0.6f * s);
    for (H::Bone b : {H::ShinL, H::ShinR})
        p.turn(b, -10.0f - 1.2f * s);
    for (H::Bone b : {H::FootL, H::FootR})
        p.turn(b, 5.0f + 0.6f * s);
    p.turn(H::UpperArmL, 4.0f + 3.0f * s, 6.0f).turn(H::LowerArmL, 12.0f + 4.0f * s);
    p.turn(H::UpperArmR, 3.0f - 1.5f * s).turn(H::LowerArmR, 4.0f);
    uprightStaff(p);
    return p;
}

// One-shots start and end on the idle pose, so switching in and out of them does not jump.
Pose stance()
{
    return idle(0.0f);
}

void addClips(Rig& rig)
{
    const float pi = Ogre::Math::PI;

    rig.addClip(Clip("Idle", 2.4f, idle));

    rig.addClip(Clip("Walk", 1.0f, [pi](float t) {
        const float a = 2.0f * pi * t;
        Pose p;
        for (int side = 0; side < 2; ++side) {
            const float phase = side == 0 ? a : a + pi;
            const float s = std::sin(phase), c = std::cos(phase);
            const float thigh = 24.0f * s;
            // The knee folds while the thigh swings forward, to -48 as it passes the vertical,
            // which lifts the foot clear. It stays at -6 while the leg moves back under the body.
            const float shin = -6.0f - 42.0f * std::pow(std::max(0.0f, c), 1.5f);
            p.turn(side == 0 ? H::ThighL : H::ThighR, thigh);
            p.turn(side == 0 ? H::ShinL : H::ShinR, shin);
            // Heel lifts and toes bend as the trailing foot pushes off.
            const float push = std::pow(std::max(0.0f, -s), 3.0f);
            // Cancels 85 % of the leg's slope. At full trail the thigh is -24, the shin -6 and
            // push is 1: the foot gets 25.5 - 22 = 3.5 and so slopes by -26.5, and the 22 on the
            // toes brings them almost back to level.
            p.turn(side == 0 ? H::FootL : H::FootR,
                   -(thigh + shin) * 0.85f + 6.0f * std::max(0.0f, s) - 22.0f * push);
            p.turn(side == 0 ? H::ToeL : H::ToeR, 22.0f * push);
        }
        // Two dips per cycle, one for each step: 0 when the legs pass each other and -5.5 when
        // they are furthest apart and reach less far down.
        p.shift(H::Pelvis, Vector3(0, -2.75f + 2.75f * std::cos(2.0f * a), 0));
        // The third angles of pelvis, chest and head are 5, -8 and 3 times sin(a). They cancel, so
        // the head keeps facing ahead while hips and shoulders twist against each other.
        p.turn(H::Pelvis, 0, 0, 5.0f * std::sin(a));
        p.turn(H::Spine, -5.0f).turn(H::Chest, 1.0f * std::cos(2.0f * a), 0, -8.0f * std::sin(a));
        p.turn(H::Head, 2.0f - 1.5f * std::cos(2.0f * a), 0, 3.0f * std::sin(a));
        p.turn(H::UpperArmL, -22.0f * std::sin(a), 5.0f)
            .turn(H::LowerArmL, 14.0f + 14.0f * std::max(0.0f, -std::sin(a)));
        // The staff arm swings only between 0 and 14, much less than the free left arm.
        p.turn(H::UpperArmR, 7.0f - 7.0f * std::sin(a)).turn(H::LowerArmR, 6.0f);
        uprightStaff(p, -4.0f);
        return p;
    }));

    {
        Pose crouch;
        // The leg angles 48 - 80 + 32 cancel, which leaves the soles level. With a thigh of 40 and
        // a shin of 41 units they shorten the leg by about 19.5, so the pelvis comes down by 20 to
        // keep the feet near the ground.
        crouch.shift(H::Pelvis, Vector3(-2, -20, 0)).turn(H::Spine, -18).turn(H::Head, 12);
        for (auto b : {H::ThighL, H::ThighR})
            crouch.turn(b, 48);
        for (auto b : {H::ShinL, H::ShinR})
            crouch.turn(b, -80);
        for (auto b : {H::FootL, H::FootR})
            crouch.turn(b, 32);
        crouch.turn(H::UpperArmL, -35, 10)
            .turn(H::LowerArmL, 20)
            .turn(H::UpperArmR, -15)
            .turn(H::LowerArmR, 10);
        uprightStaff(crouch, 10);

        // The airborne poses raise the pelvis by 4 units at most: the clip shapes the body and
        // does not contain the height of a jump.
        Pose launch;
        launch.shift(H::Pelvis, Vector3(0, 4, 0)).turn(H::Spine, -4).turn(H::Head, -6);
        launch.turn(H::ThighL, -4).turn(H::ThighR, -10).turn(H::ShinL, -4).turn(H::ShinR, -8);
        launch.turn(H::FootL, -35).turn(H::FootR, -35);
        launch.turn(H::UpperArmL, 150, 15)
            .turn(H::LowerArmL, 10)
            .turn(H::UpperArmR, 60)
            .turn(H::LowerArmR, 20);
        uprightStaff(launch, 0);

        Pose apex;
        apex.shift(H::Pelvis, Vector3(0, 2, 0)).turn(H::Spine, -10).turn(H::Head, -4);
        apex.turn(H::ThighL, 70).turn(H::ShinL, -95).turn(H::FootL, 10);
        apex.turn(H::ThighR, 35).turn(H::ShinR, -70).turn(H::FootR, -10);
        apex.turn(H::UpperArmL, 120, 35)
            .turn(H::LowerArmL, 25)
            .turn(H::UpperArmR, 45)
            .turn(H::LowerArmR, 25);
        uprightStaff(apex, 0);

        Pose reach;
        reach.turn(H::Spine, -6);
        reach.turn(H::ThighL, 30).turn(H::ShinL, -25).turn(H::FootL, 5);
        reach.turn(H::ThighR, 15).turn(H::ShinR, -20).turn(H::FootR, 0);
        reach.turn(H::UpperArmL, 70, 40)
            .turn(H::LowerArmL, 15)
            .turn(H::UpperArmR, 30)
            .turn(H::LowerArmR, 15);
        uprightStaff(reach, -10);

        // Further calls add to the copied crouch: the pelvis goes from -20 to -12 and the left arm
        // from -35 to 15. The staff is set again because the copy still holds the crouch's tilt of
        // 10.
        Pose land = crouch;
        land.shift(H::Pelvis, Vector3(2, 8, 0)).turn(H::UpperArmL, 50, 10);
        uprightStaff(land, 0);

        // Key times are in seconds, rise from 0 and end at the clip's own length, as in the keyed
        // clips below.
        rig.addClip(Clip("Jump", 1.0f,
                         Clip::keyed({{0.0f, stance()},
                                      {0.16f, crouch},
                                      {0.3f, launch},
                                      {0.5f, apex},
                                      {0.74f, reach},
                                      {0.86f, land},
                                      {1.0f, stance()}})));
    }

    {
        Pose windUp;
        windUp.turn(H::Spine, 10).turn(H::Chest, 4, 0, 14).turn(H::Head, -4);
        windUp.turn(H::ThighL, 18)
            .turn(H::ShinL, -14)
            .turn(H::FootL, -4)
            .turn(H::ThighR, -8)
            .turn(H::ShinR, -6);
        windUp.turn(H::UpperArmR, 160, -10).turn(H::LowerArmR, 20);
        windUp.turn(H::UpperArmL, 45, 15).turn(H::LowerArmL, 30);
        uprightStaff(windUp, 35);

        Pose strike;
        strike.shift(H::Pelvis, Vector3(6, -10, 0))
            .turn(H::Spine, -16)
            .turn(H::Chest, -6, 0, -10)
            .turn(H::Head, 12);
        strike.turn(H::ThighL, 38).turn(H::ShinL, -42).turn(H::FootL, 4);
        strike.turn(H::ThighR, -22).turn(H::ShinR, -12).turn(H::FootR, 30);
        strike.turn(H::UpperArmR, 88, -8).turn(H::LowerArmR, 4);
        strike.turn(H::UpperArmL, -30, 20).turn(H::LowerArmL, 30);
        // Brings the staff down nearly level in front. Spine and chest lean another 22 forward,
        // which uprightStaff() does not count, so the gem end dips somewhat below level.
        uprightStaff(strike, -82);

        Pose hold = strike;
        hold.turn(H::UpperArmR, -4);
        uprightStaff(hold, -78);

        rig.addClip(Clip("Attack", 0.8f,
                         Clip::keyed({{0.0f, stance()},
                                      {0.26f, windUp},
                                      {0.40f, strike},
                                      {0.58f, hold},
                                      {0.8f, stance()}})));
    }

    {
        // The falling poses do without uprightStaff(): the hand is left alone or turned directly,
        // so the staff tips over with the body.
        Pose hit;
        hit.shift(H::Pelvis, Vector3(-4, 0, 0))
            .turn(H::Spine, 14)
            .turn(H::Chest, 6)
            .turn(H::Head, 18);
        hit.turn(H::UpperArmL, 40, 30)
            .turn(H::LowerArmL, 30)
            .turn(H::UpperArmR, 35, -20)
            .turn(H::LowerArmR, 20);
        hit.turn(H::ThighL, -6).turn(H::ThighR, 8);

        Pose buckle;
        buckle.shift(H::Pelvis, Vector3(-8, -32, 0))
            .turn(H::Pelvis, 14)
            .turn(H::Spine, 5)
            .turn(H::Chest, 3)
            .turn(H::Head, 12);
        buckle.turn(H::ThighL, 45).turn(H::ShinL, -90).turn(H::FootL, 40);
        buckle.turn(H::ThighR, 38).turn(H::ShinR, -82).turn(H::FootR, 40);
        buckle.turn(H::UpperArmL, 60, 40)
            .turn(H::LowerArmL, 20)
            .turn(H::UpperArmR, 50, -30)
            .turn(H::LowerArmR, 20);
        buckle.turn(H::HandR, -30);

        Pose fall;
        fall.shift(H::Pelvis, Vector3(-22, -70, 0))
            .turn(H::Pelvis, 70)
            .turn(H::Spine, 8)
            .turn(H::Head, 10);
        fall.turn(H::ThighL, 30).turn(H::ShinL, -40).turn(H::FootL, 10);
        fall.turn(H::ThighR, 20).turn(H::ShinR, -30).turn(H::FootR, 10);
        fall.turn(H::UpperArmL, 100, 50)
            .turn(H::LowerArmL, 15)
            .turn(H::UpperArmR, 90, -50)
            .turn(H::LowerArmR, 15);
        fall.turn(H::HandR, -60);

        // Flat on the back, arms spread on the ground, the staff dropped beside the body.
        Pose down;
        // The pelvis joint stands at y = 96, so it now lies 22 above the ground, enough for the
        // belt's radius of about 17.
        down.shift(H::Pelvis, Vector3(-30, -74, 0))
            .turn(H::Pelvis, 92)
            .turn(H::Spine, 2)
            .turn(H::Head, -8, 0, -30);
        down.turn(H::ThighL, 12, 8).turn(H::ShinL, -14).turn(H::FootL, -20);
        down.turn(H::ThighR, 6, -8).turn(H::ShinR, -8).turn(H::FootR, -20);
        down.turn(H::UpperArmL, 15, 70)
            .turn(H::LowerArmL, 15)
            .turn(H::UpperArmR, 15, -70)
            .turn(H::LowerArmR, 15);
        down.turn(H::HandR, -34, 70);

        Pose rest = down;
        // Settles after the impact: the pelvis sinks to 20 above the ground and its turn goes from
        // 92 to 90.
        rest.shift(H::Pelvis, Vector3(0, -2, 0)).turn(H::Pelvis, -2).turn(H::Head, 4);

        // Ends on rest, unlike Jump and Attack, which return to stance(), so the body is still on
        // the ground when the clip is over.
        rig.addClip(Clip("Death", 1.8f,
                         Clip::keyed({{0.0f, stance()},
                                      {0.22f, hit},
                                      {0.6f, buckle},
                                      {1.05f, fall},
                                      {1.3f, down},
                                      {1.8f, rest}})));
    }
}
} // namespace

void PlayerModel::generate(MediaWriter& writer)
{
    H skeleton(layout());
    // The clips must be in the rig before the skeleton is written from it.
    addClips(skeleton.rig());
    writer.writeSkeleton("player.skeleton", skeleton.rig());
    RagdollBones::write("player.mesh", skeleton, RagdollBones::Build::Slim);

    MeshData mesh(1001);
    buildBody(mesh, skeleton);
    // Room for every pose: lying down it reaches 200 units behind its origin.
    const Ogre::AxisAlignedBox bounds(Vector3(-230, -10, -80), Vector3(120, 240, 80));
    // The box is passed in because OGRE culls by the mesh's stored bounds, which do not follow
    // animation by default; a box fitted to the standing body could make the player vanish while
    // lying down. Standing, the hat tip is near y = 217, within the limit of 240.
    writer.writeMesh("player.mesh", mesh, "player.skeleton", &bounds);
}
