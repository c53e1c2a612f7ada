/*
 * Builds the club-carrying enemy: its skeleton with five animation clips, its ragdoll description
 * and its skinned mesh. generate creates one skeleton from layout() and passes it to the other
 * steps, so joints, clips and body agree. buildBody works by state: a bone, skin function,
 * material or transform set on the mesh applies to the shapes after it until it is changed. The
 * clips start from crouched or a plain Pose, add turns to it, and in many poses aim the club last,
 * once the arm is in place. The figure faces +x, with y up and its right side at +z.
 */
#include "EnemyModel.h"

#include "HumanoidSkeleton.h"
#include "MediaWriter.h"
#include "RagdollBones.h"

#include <OGRE/OgreMath.h>

#include <algorithm>
#include <cmath>

using Ogre::ColourValue;
using Ogre::Quaternion;
using Ogre::Vector3;
using H = HumanoidSkeleton;

namespace {
const ColourValue kSkin(0.40f, 0.60f, 0.22f);
const ColourValue kSkinDark(0.29f, 0.45f, 0.15f);
const ColourValue kBelly(0.55f, 0.68f, 0.32f);
const ColourValue kLeather(0.45f, 0.28f, 0.13f);
const ColourValue kLeatherDark(0.30f, 0.18f, 0.09f);
const ColourValue kMetal(0.58f, 0.60f, 0.64f);
const ColourValue kIvory(0.96f, 0.93f, 0.80f);
const ColourValue kCrest(0.62f, 0.10f, 0.08f);
const ColourValue kEye(1.0f, 0.30f, 0.10f);
const ColourValue kWood(0.46f, 0.30f, 0.15f);

// Joint positions of the rest pose, with limbs given for the right side. From pelvis to crown x
// grows from 0 to 36, which gives the figure its forward stoop.
H::Layout layout()
{
    H::Layout l;
    l.pelvis = Vector3(0, 78, 0);
    l.spine = Vector3(4, 96, 0);
    l.chest = Vector3(13, 114, 0);
    l.neck = Vector3(26, 127, 0);
    l.crown = Vector3(36, 150, 0);
    l.shoulder = Vector3(12, 126, 32);
    l.elbow = Vector3(17, 97, 37);
    l.wrist = Vector3(23, 70, 38);
    l.fingertip = Vector3(27, 56, 38);
    l.hip = Vector3(0, 73, 15);
    l.knee = Vector3(8, 42, 17);
    l.ankle = Vector3(0, 12, 17);
    l.ball = Vector3(14, 4, 17);
    l.toe = Vector3(27, 2, 17);
    return l;
}

float clamp01(float v)
{
    return std::min(1.0f, std::max(0.0f, v));
}

// Expects a skeleton made from layout(): many shapes use joint positions, but feet, kilt, torso
// and head use plain numbers chosen to fit them. Moving a joint means checking those numbers too.
void buildBody(MeshData& m, const H& skeleton)
{
    const H::Layout& l = skeleton.layout();
    m.setColourJitter(0.06f);

    for (int side = 0; side < 2; ++side) {
        const bool left = side == 0;
        // Points are worked out for the right side and mirrored at the end, so one set of numbers
        // serves both limbs.
        auto at = [left](const Vector3& v) { return left ? H::mirror(v) : v; };
        const H::Bone thigh = left ? H::ThighL : H::ThighR;
        const H::Bone shin = left ? H::ShinL : H::ShinR;
        const H::Bone foot = left ? H::FootL : H::FootR;
        const H::Bone upper = left ? H::UpperArmL : H::UpperArmR;
        const H::Bone lower = left ? H::LowerArmL : H::LowerArmR;
        const H::Bone hand = left ? H::HandL : H::HandR;

        // Bare feet with three clawed toes.
        const H::Bone toe = left ? H::ToeL : H::ToeR;
        m.setBone(foot);
        m.box(at(Vector3(3, 6, 17)), Vector3(24, 12, 17), kSkinDark);
        m.setBone(toe);
        // The foot box ends at x = 15 and this one starts at 12. They overlap around the ball
        // joint at 14, so no gap opens when the toes bend.
        m.box(at(Vector3(17, 4.5f, 17)), Vector3(10, 9, 16), kSkinDark * 0.9f);
        // The claws fan out slightly, with the outer ones going from 5 to 6 units off the middle.
        for (float dz : {-5.0f, 0.0f, 5.0f})
            m.rod(at(Vector3(20, 4, 17 + dz)), at(Vector3(27, 2, 17 + dz * 1.2f)), 2.0f, 0.4f, 4,
                  kIvory);
        m.setBone(shin);
        m.rod(at(l.ankle), at(l.knee), 8.0f, 9.5f, 7, kSkin);
        m.rod(at(l.ankle + Vector3(0, 6, 0)), at(l.ankle + Vector3(1, 18, 0)), 9.0f, 9.5f, 7,
              kLeatherDark);
        // The sphere fills the knee, where shin and thigh follow different bones and their ends
        // would part when the leg bends.
        m.sphere(at(l.knee), Vector3(9.5f), 7, 4, kSkinDark);
        m.setBone(thigh);
        m.rod(at(l.knee), at(l.hip), 9.5f, 12.0f, 7, kSkin);

        // Long heavy arms with leather bracers and metal shoulder plates.
        m.setBone(upper);
        m.sphere(at(l.shoulder), Vector3(13.0f, 12.0f, 12.0f), 8, 5, kSkin);
        m.rod(at(l.shoulder), at(l.elbow), 11.0f, 9.0f, 7, kSkin);
        m.pushTransform(MeshData::placement(at(l.shoulder + Vector3(0, 4, 3))));
        m.lathe({{-6, 18.0f, 16.0f, kMetal},
                 {0, 17.0f, 15.0f, kMetal},
                 {8, 10.0f, 9.0f, kMetal},
                 {11, 0, 0, kMetal}},
                8, true, false);
        m.popTransform();
        m.rod(at(l.shoulder + Vector3(0, 12, left ? -4 : 4)),
              at(l.shoulder + Vector3(-3, 27, left ? -10 : 10)), 3.5f, 0.3f, 5, kIvory);
        m.setBone(lower);
        m.sphere(at(l.elbow), Vector3(9.0f), 7, 4, kSkin);
        m.rod(at(l.elbow), at(l.wrist), 9.0f, 10.5f, 7, kSkin);
        // The bracer covers 45 to 95 percent of the forearm. Its radii, 10.5 to 11.8, are larger
        // than the arm's there, so the leather lies outside the skin.
        const Vector3 b0 = l.elbow + (l.wrist - l.elbow) * 0.45f,
                      b1 = l.elbow + (l.wrist - l.elbow) * 0.95f;
        m.rod(at(b0), at(b1), 10.5f, 11.8f, 7, kLeather);
        m.setBone(hand);
        // The hand is centred halfway between wrist and fingertip, the same point from which the
        // club's grip is worked out below.
        m.lump(at(l.wrist + (l.fingertip - l.wrist) * 0.5f), Vector3(9.0f, 10.0f, 8.0f), 7, 4,
               kSkinDark, 0.1f);
    }

    // Leather kilt whose flaps follow the thighs.
    m.setSkin([](const Vector3& p) {
        // The thighs' share grows from 0 at y = 80 to 0.85 at y = 54, so the waist stays with the
        // pelvis and the hem swings with the legs.
        const float reach = 0.85f * clamp01((80.0f - p.y) / 26.0f);
        // Splits that share by side: all to the right thigh from z = 13, all to the left from z =
        // -13, half each in the middle. The three weights add up to 1; at y = 67 and z = 6.5 they
        // are 0.575 for the pelvis, about 0.319 right and 0.106 left.
        const float right = clamp01(0.5f + p.z / 26.0f);
        return std::vector<MeshData::BoneWeight>{{H::Pelvis, 1.0f - reach},
                                                 {H::ThighR, reach * right},
                                                 {H::ThighL, reach * (1.0f - right)}};
    });
    m.lathe({{50, 30.0f, 27.0f, kLeatherDark, 1.0f},
             {53, 29.0f, 26.5f, kLeather, 1.0f},
             {70, 25.0f, 24.0f, kLeather},
             {82, 23.0f, 22.0f, kLeather}},
            9, false, false);

    // Barrel chest leaning forward over the hips.
    m.setSkin([](const Vector3& p) {
        // The stops are heights in the model, not in the tilted torso's own rings. They put the
        // changes from pelvis to spine and from spine to chest near those joints, at 96 and 114.
        return H::blendByHeight(
            p.y, {{84, H::Pelvis}, {98, H::Spine}, {108, H::Spine}, {120, H::Chest}});
    });
    // Turning by -28 degrees about z leans the torso towards +x. Its top ring, 58 along the axis,
    // ends near (27, 127), next to the neck joint at (26, 127).
    m.pushTransform(
        MeshData::placement(Vector3(0, 76, 0), Quaternion(Ogre::Degree(-28), Vector3::UNIT_Z)));
    m.lathe({{0, 24.0f, 22.0f, kLeatherDark},
             {9, 25.0f, 23.0f, kBelly, 3.0f},
             {24, 29.0f, 28.0f, kSkin, 2.0f},
             {40, 30.0f, 34.0f, kSkin, 0.0f},
             {52, 22.0f, 30.0f, kSkin, -3.0f},
             {58, 11.0f, 14.0f, kSkinDark, -1.0f}},
            10, false, true, Ogre::Math::PI / 10.0f);
    m.popTransform();
    // Replaces the torso's blended skin with a single bone, so the buckle moves stiffly with the
    // pelvis.
    m.setBone(H::Pelvis);
    m.box(Vector3(22, 84, 0), Vector3(6, 10, 12), kMetal);
    // Head pushed forward: heavy jaw, brow, red eyes, tusks, pointed ears and a crest.
    m.setBone(H::Head);
    m.sphere(Vector3(32, 140, 0), Vector3(13.0f, 12.0f, 12.5f), 9, 6, kSkin);
    m.box(Vector3(38, 131, 0), Vector3(24, 12, 24), kBelly * 0.9f);
    m.box(Vector3(42.5f, 144.5f, 0), Vector3(7, 5, 22), kSkinDark);
    m.box(Vector3(47, 138.5f, 0), Vector3(5, 7, 8), kSkinDark);
    for (float z : {-6.5f, 6.5f}) {
        // The glow is for the eye box alone. The material must go back to Lit straight after it,
        // or the tusks, ears, crest and club would glow too.
        m.setMaterial("Tarvok/GlowRed");
        m.box(Vector3(44.5f, 140.5f, z), Vector3(3, 3, 4), kEye);
        m.setMaterial("Tarvok/Lit");
        m.rod(Vector3(48, 133, z), Vector3(51, 144, z * 1.15f), 2.6f, 0.3f, 5, kIvory);
        // Scaling z by a larger factor at the tip points the ears outwards on both sides, since z
        // carries the sign of the side.
        m.rod(Vector3(28, 143, z * 1.6f), Vector3(20, 152, z * 3.6f), 4.5f, 0.4f, 5, kSkin);
    }
    // Five plates run from front to back, 6 units apart, and their tops fall from 163 to 153.
    for (int i = 0; i < 5; ++i) {
        const float x = 38.0f - 6.0f * static_cast<float>(i);
        const float h = 9.0f - static_cast<float>(i);
        m.box(Vector3(x, 152.0f + h * 0.5f - static_cast<float>(i) * 1.5f, 0),
              Vector3(5.5f, h + 4.0f, 4.0f), kCrest);
    }

    // Spiked club: a thick head on a short grip, carried low and forward.
    m.setBone(H::HandR);
    const Vector3 grip = l.wrist + (l.fingertip - l.wrist) * 0.5f + Vector3(0, 0, 2);
    // Has to be a unit vector, because the lengths along the club below are multiplied by it
    // directly.
    const Vector3 dir = Vector3(0.55f, -0.83f, 0).normalisedCopy();
    m.rod(grip - dir * 12.0f, grip + dir * 20.0f, 3.0f, 3.4f, 6, kWood * 0.8f);
    // The head is turned on the y axis, so this rotation brings that axis into line with the club.
    const Quaternion along = Vector3::UNIT_Y.getRotationTo(dir);
    // The head starts 18 along the club and the handle ends at 20, so the two overlap and leave no
    // gap.
    m.pushTransform(MeshData::placement(grip + dir * 18.0f, along));
    m.lathe({{0, 4.0f, 4.0f, kWood},
             {12, 8.0f, 8.0f, kWood},
             {40, 11.0f, 11.0f, kWood},
             {46, 8.0f, 8.0f, kWood},
             {48, 0, 0, kWood}},
            7, true, false);
    for (int i = 0; i < 10; ++i) {
        // Each spike is turned by 0.382 of a circle, about 137.5 degrees, from the one before,
        // which spreads ten of them round the head without lining them up.
        const float a = Ogre::Math::TWO_PI * static_cast<float>(i) * 0.382f;
        // Cycles through four heights, 18 to 38, which keeps the spikes on the thick part between
        // the rings at 12 and 40.
        const float y = 18.0f + 20.0f * static_cast<float>(i % 4) / 3.0f;
        const Vector3 out(std::cos(a), 0, std::sin(a));
        m.rod(Vector3(0, y, 0) + out * 8.0f, Vector3(0, y + 2.0f, 0) + out * 17.0f, 2.2f, 0.2f, 4,
              kMetal);
    }
    m.popTransform();
}

// Keeps the club at a chosen angle from its carried angle, whatever the arm does.
void aimClub(Pose& p, float tilt)
{
    // Adds up the two arm angles about z. Turns of the spine, chest and pelvis are not counted, so
    // the club still follows the body.
    const float arm = p.angles(H::UpperArmR).z + p.angles(H::LowerArmR).z;
    // turn adds to the present angle, so the hand's own angle is taken off as well; afterwards arm
    // and hand add up to tilt. For the smash pose, an arm at 58 and a tilt of 62 leave the hand at
    // 4. Call it after the arm turns, since a later one would move the club again.
    p.turn(H::HandR, tilt - arm - p.angles(H::HandR).z);
}

// Base stance for the clips, with depth as a scale. The thigh, shin and foot turns of 12, -22 and
// 10 add up to 0, so the feet stay level at whatever depth is passed. Keep that sum when changing
// one of them.
Pose crouched(float depth)
{
    Pose p;
    p.shift(H::Pelvis, Vector3(0, -4.0f * depth, 0));
    for (auto b : {H::ThighL, H::ThighR})
        p.turn(b, 12.0f * depth);
    for (auto b : {H::ShinL, H::ShinR})
        p.turn(b, -22.0f * depth);
    for (auto b : {H::FootL, H::FootR})
        p.turn(b, 10.0f * depth);
    return p;
}

// Idle and Walk are periodic and can repeat without a jump. Jump and Attack start and end in
// crouched(1), while Death starts there and ends lying down.
void addClips(Rig& rig)
{
    const float pi = Ogre::Math::PI;

    rig.addClip(Clip("Idle", 3.0f, [pi](float t) {
        const float s = std::sin(2.0f * pi * t / 3.0f);
        // Runs at twice the rate of s, so both have completed whole cycles at 3 seconds and the
        // last pose equals the first.
        const float s2 = std::sin(4.0f * pi * t / 3.0f);
        Pose p = crouched(1.0f);
        p.shift(H::Pelvis, Vector3(0, -1.5f * s, 0));
        p.turn(H::Spine, 3.0f * s)
            .turn(H::Chest, 2.0f * s, 0, 5.0f * s2)
            .turn(H::Head, -3.0f * s, 0, 12.0f * s2);
        p.turn(H::UpperArmL, 6.0f + 4.0f * s, 8.0f).turn(H::LowerArmL, 16.0f + 4.0f * s);
        p.turn(H::UpperArmR, 4.0f - 3.0f * s, -6.0f).turn(H::LowerArmR, 10.0f + 6.0f * s2);
        aimClub(p, -6.0f * s2);
        return p;
    }));

    rig.addClip(Clip("Walk", 1.2f, [pi](float t) {
        const float a = 2.0f * pi * t / 1.2f;
        Pose p = crouched(1.0f);
        for (int side = 0; side < 2; ++side) {
            // The legs are half a cycle apart.
            const float phase = side == 0 ? a : a + pi;
            const float s = std::sin(phase), c = std::cos(phase);
            const float thigh = 22.0f * s;
            // The cosine is positive while the thigh swings forward, so the knee bends then, down
            // to -56, and lifts the foot over the ground. The limit at 0 is needed because a
            // negative base with the power 1.5 would give NaN.
            const float shin = -8.0f - 48.0f * std::pow(std::max(0.0f, c), 1.5f);
            p.turn(side == 0 ? H::ThighL : H::ThighR, thigh);
            p.turn(side == 0 ? H::ShinL : H::ShinR, shin);
            // Peaks when the thigh is furthest back; the cube confines it mostly to that moment.
            const float push = std::pow(std::max(0.0f, -s), 3.0f);
            // Takes back 80 percent of the leg's angle to hold the sole nearly level: with the
            // thigh at 0 and the shin at -56 the foot turns 44.8. At push-off the foot tips by a
            // further -18 to raise the heel, and the toe's +18 cancels that.
            p.turn(side == 0 ? H::FootL : H::FootR, -(thigh + shin) * 0.8f - 18.0f * push);
            p.turn(side == 0 ? H::ToeL : H::ToeR, 18.0f * push);
        }
        // Heavy stomp: the body drops hard on each step and rolls from side to side.
        p.shift(H::Pelvis, Vector3(0, -3.5f + 3.5f * std::cos(2.0f * a), 0));
        // Terms in 2a repeat with each step, terms in a once per pair of steps. The pelvis is thus
        // lowest, 7 units down, at both moments when the legs are furthest apart, while the body
        // rolls to one side and then the other.
        p.turn(H::Pelvis, 0, 7.0f * std::sin(a), 8.0f * std::sin(a));
        p.turn(H::Spine, -3.0f + 2.0f * std::cos(2.0f * a), -5.0f * std::sin(a));
        p.turn(H::Chest, 0, 0, -10.0f * std::sin(a))
            .turn(H::Head, 3.0f * std::cos(2.0f * a), 0, 6.0f * std::sin(a));
        // The arms swing against the legs: the left arm uses -sin(a) where the left thigh uses
        // +sin(a).
        p.turn(H::UpperArmL, -20.0f * std::sin(a), 10.0f)
            .turn(H::LowerArmL, 22.0f + 12.0f * std::max(0.0f, -std::sin(a)));
        p.turn(H::UpperArmR, 16.0f * std::sin(a), -10.0f)
            .turn(H::LowerArmR, 18.0f + 10.0f * std::max(0.0f, std::sin(a)));
        aimClub(p, 10.0f * std::sin(a));
        return p;
    }));

    {
        Pose crouch = crouched(3.0f);
        crouch.turn(H::Spine, -12).turn(H::Head, 16);
        crouch.turn(H::UpperArmL, -40, 12)
            .turn(H::LowerArmL, 20)
            .turn(H::UpperArmR, -35, -12)
            .turn(H::LowerArmR, 20);
        aimClub(crouch, 20);

        // Starts from the plain rest pose instead of the crouch, so the legs stretch as the pelvis
        // rises by 6.
        Pose launch;
        launch.shift(H::Pelvis, Vector3(0, 6, 0)).turn(H::Spine, 8).turn(H::Head, -10);
        launch.turn(H::ThighL, -5).turn(H::ThighR, -12).turn(H::FootL, -30).turn(H::FootR, -30);
        launch.turn(H::UpperArmL, 130, 30)
            .turn(H::LowerArmL, 20)
            .turn(H::UpperArmR, 140, -30)
            .turn(H::LowerArmR, 20);
        aimClub(launch, 20);

        // At the top of the jump the knees are pulled up hard; the next pose lowers the legs again
        // for the landing.
        Pose apex;
        apex.shift(H::Pelvis, Vector3(0, 4, 0)).turn(H::Spine, -6);
        apex.turn(H::ThighL, 65).turn(H::ShinL, -90).turn(H::FootL, 15);
        apex.turn(H::ThighR, 50).turn(H::ShinR, -85).turn(H::FootR, 15);
        apex.turn(H::UpperArmL, 100, 45)
            .turn(H::LowerArmL, 30)
            .turn(H::UpperArmR, 110, -45)
            .turn(H::LowerArmR, 30);
        aimClub(apex, 30);

        Pose reach = crouched(0.5f);
        reach.turn(H::ThighL, 20).turn(H::ThighR, 10);
        reach.turn(H::UpperArmL, 60, 40)
            .turn(H::LowerArmL, 20)
            .turn(H::UpperArmR, 60, -40)
            .turn(H::LowerArmR, 20);
        aimClub(reach, 10);

        // Slightly deeper than the crouch before take-off, 3.2 against 3, to show the weight
        // coming down.
        Pose land = crouched(3.2f);
        land.turn(H::Spine, -14).turn(H::Head, 14);
        land.turn(H::UpperArmL, 30, 25)
            .turn(H::LowerArmL, 30)
            .turn(H::UpperArmR, 25, -25)
            .turn(H::LowerArmR, 30);
        aimClub(land, 0);

        // Key times must rise, and the last one equals the clip's length. The poses raise the
        // pelvis by at most 6, so the clip holds the body's motion and not the height of a leap.
        rig.addClip(Clip("Jump", 1.0f,
                         Clip::keyed({{0.0f, crouched(1.0f)},
                                      {0.18f, crouch},
                                      {0.32f, launch},
                                      {0.5f, apex},
                                      {0.74f, reach},
                                      {0.86f, land},
                                      {1.0f, crouched(1.0f)}})));
    }

    {
        // The club arm goes up to 170 degrees and the chest twists back, which winds up the blow.
        Pose raise = crouched(1.5f);
        raise.turn(H::Spine, 14).turn(H::Chest, 6, 0, 18).turn(H::Head, -8);
        raise.turn(H::ThighL, 10).turn(H::ThighR, -6);
        raise.turn(H::UpperArmR, 170, -15).turn(H::LowerArmR, 35);
        raise.turn(H::UpperArmL, 30, 25).turn(H::LowerArmL, 40);
        aimClub(raise, 150);

        Pose smash = crouched(2.5f);
        smash.shift(H::Pelvis, Vector3(10, -4, 0))
            .turn(H::Spine, -18)
            .turn(H::Chest, -8, 0, -16)
            .turn(H::Head, 16);
        // These turns add to the deep crouch to form a lunge. The right leg comes to 10, -60 and
        // 50, which add up to 0, and the left to 60, -80 and 25, so both feet stay close to level.
        smash.turn(H::ThighL, 30)
            .turn(H::ShinL, -25)
            .turn(H::ThighR, -20)
            .turn(H::ShinR, -5)
            .turn(H::FootR, 25);
        smash.turn(H::UpperArmR, 58, -10).turn(H::LowerArmR, 0);
        smash.turn(H::UpperArmL, -25, 20).turn(H::LowerArmL, 30);
        aimClub(smash, 62);

        // Starts as a copy of the smash with the arm 4 degrees lower in angle. The club's target
        // drops by the same 4, so the hand keeps its angle.
        Pose hold = smash;
        hold.turn(H::UpperArmR, -4);
        aimClub(hold, 58);

        // The blow falls in 0.14 seconds, from 0.34 to 0.48, after a much slower wind-up. The
        // nearly still hold until 0.66 gives the hit its weight.
        rig.addClip(Clip("Attack", 0.9f,
                         Clip::keyed({{0.0f, crouched(1.0f)},
                                      {0.34f, raise},
                                      {0.48f, smash},
                                      {0.66f, hold},
                                      {0.9f, crouched(1.0f)}})));
    }

    {
        // A knock backwards: the pelvis moves to -x and the spine leans the same way, before the
        // later poses fall forwards.
        Pose stagger = crouched(1.0f);
        stagger.shift(H::Pelvis, Vector3(-8, 2, 0))
            .turn(H::Spine, 16)
            .turn(H::Chest, 8)
            .turn(H::Head, 22);
        stagger.turn(H::UpperArmL, 50, 35)
            .turn(H::LowerArmL, 30)
            .turn(H::UpperArmR, 45, -35)
            .turn(H::LowerArmR, 30);
        stagger.turn(H::ThighL, -8).turn(H::ThighR, 12);

        // Built from the rest pose, with the pelvis 36 lower and the knees folded by more than 100
        // degrees.
        Pose knees;
        knees.shift(H::Pelvis, Vector3(-6, -36, 0)).turn(H::Spine, -6).turn(H::Head, -10);
        knees.turn(H::ThighL, 70).turn(H::ShinL, -115).turn(H::FootL, 50);
        knees.turn(H::ThighR, 62).turn(H::ShinR, -110).turn(H::FootR, 50);
        knees.turn(H::UpperArmL, -10, 15)
            .turn(H::LowerArmL, 10)
            .turn(H::UpperArmR, -5, -15)
            .turn(H::LowerArmR, 10);

        // Turning the pelvis by -60 tips the whole body forwards, since the other bones hang from
        // it.
        Pose topple;
        topple.shift(H::Pelvis, Vector3(14, -52, 0))
            .turn(H::Pelvis, -60)
            .turn(H::Spine, -10)
            .turn(H::Head, 10);
        topple.turn(H::ThighL, 40).turn(H::ShinL, -60).turn(H::ThighR, 30).turn(H::ShinR, -50);
        topple.turn(H::UpperArmL, 40, 30)
            .turn(H::LowerArmL, 20)
            .turn(H::UpperArmR, 50, -30)
            .turn(H::LowerArmR, 20);

        // The pelvis comes down by 52 from its height of 78 to 26, about the torso's own radius,
        // so the body lies on the ground and not in it. At -88 degrees it is almost face down.
        Pose flat;
        flat.shift(H::Pelvis, Vector3(24, -52, 0))
            .turn(H::Pelvis, -88)
            .turn(H::Spine, 12)
            .turn(H::Chest, 6)
            .turn(H::Head, 25, 0, -30);
        flat.turn(H::ThighL, 4).turn(H::ShinL, -10).turn(H::FootL, -40);
        flat.turn(H::ThighR, -2).turn(H::ShinR, -8).turn(H::FootR, -40);
        flat.turn(H::UpperArmL, 150, 55)
            .turn(H::LowerArmL, 10)
            .turn(H::UpperArmR, 120, -40)
            .turn(H::LowerArmR, 5);
        aimClub(flat, 0);

        // Copies flat and sinks by 2 units, a small settling movement over the last half second.
        Pose rest = flat;
        rest.shift(H::Pelvis, Vector3(0, -2, 0)).turn(H::Pelvis, 2).turn(H::Head, 3);

        rig.addClip(Clip("Death", 1.8f,
                         Clip::keyed({{0.0f, crouched(1.0f)},
                                      {0.25f, stagger},
                                      {0.65f, knees},
                                      {1.05f, topple},
                                      {1.3f, flat},
                                      {1.8f, rest}})));
    }
}
} // namespace

// The clips must be added before the skeleton is written, because they are stored in the rig that
// writeSkeleton receives.
void EnemyModel::generate(MediaWriter& writer)
{
    H skeleton(layout());
    addClips(skeleton.rig());
    writer.writeSkeleton("enemy.skeleton", skeleton.rig());
    RagdollBones::write("enemy.mesh", skeleton, RagdollBones::Build::Broad);

    MeshData mesh(2002);
    buildBody(mesh, skeleton);
    // Explicit bounds leave room for the clips, since a raised club or a fallen body reaches well
    // outside the rest pose.
    const Ogre::AxisAlignedBox bounds(Vector3(-120, -10, -80), Vector3(230, 240, 80));
    writer.writeMesh("enemy.mesh", mesh, "enemy.skeleton", &bounds);
}
