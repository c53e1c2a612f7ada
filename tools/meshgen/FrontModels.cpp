/*
 * Scatters small plants and rocks along two long strips and writes each strip out as one mesh.
 * Each strip draws its positions, sizes and tints from the random generator inside its MeshData,
 * so one seed settles the whole layout. Adding, removing or reordering a draw changes what follows
 * it.
 */
#include "FrontModels.h"

#include "MediaWriter.h"
#include "Scenery.h"

#include <OGRE/OgreMath.h>

#include <cmath>

using Ogre::ColourValue;
using Ogre::Vector3;

namespace {
const ColourValue kGrass(0.34f, 0.64f, 0.20f);
const ColourValue kBush(0.22f, 0.50f, 0.18f);
const ColourValue kFern(0.20f, 0.45f, 0.16f);

// Splits x from -940 to 940 into count equal cells and picks a spot in the middle 80 percent of
// cell i. With count 7 a cell is about 268.6 wide, so piece 0 lands between roughly -913 and -698.
float slot(Random& r, int i, int count)
{
    // Clear of the tile ends, so neighbouring pieces never overlap.
    return -940.0f +
        1880.0f * (static_cast<float>(i) + r.uniform(0.1f, 0.9f)) / static_cast<float>(count);
}

void meadowEdge(MeshData& m)
{
    Random& r = m.random();
    for (int i = 0; i < 60; ++i)
        Scenery::grassTuft(m, Vector3(slot(r, i, 60), 0, r.uniform(-50.0f, 50.0f)),
                           r.uniform(20.0f, 42.0f), kGrass);
    for (int i = 0; i < 7; ++i)
        Scenery::bush(m, Vector3(slot(r, i, 7), 0, r.uniform(-30.0f, 30.0f)),
                      r.uniform(45.0f, 75.0f), kBush);
    const ColourValue petals[] = {ColourValue(0.95f, 0.35f, 0.45f),
                                  ColourValue(0.98f, 0.95f, 0.95f),
                                  ColourValue(0.65f, 0.45f, 0.95f), ColourValue(1.0f, 0.8f, 0.25f)};
    // The index modulo 4 cycles the petal colours, giving six flowers of each.
    for (int i = 0; i < 24; ++i)
        Scenery::flower(m, Vector3(slot(r, i, 24), 0, r.uniform(-50.0f, 50.0f)),
                        r.uniform(16.0f, 30.0f), petals[i % 4]);
}

void fern(MeshData& m, const Vector3& base, float size)
{
    Random& r = m.random();
    for (int i = 0; i < 6; ++i) {
        // Each leaf stays in the first half of its own 60 degree sector, so leaves never coincide.
        const float a = Ogre::Math::TWO_PI * (static_cast<float>(i) + r.uniform(0.0f, 0.5f)) / 6.0f;
        const Vector3 out(std::cos(a), 0, std::sin(a));
        const Vector3 side(-out.z * size * 0.12f, 0, out.x * size * 0.12f);
        const Vector3 mid = base + out * size * 0.45f + Vector3(0, size * 0.55f, 0);
        const Vector3 tip = base + out * size + Vector3(0, size * 0.2f, 0);
        const ColourValue c = kFern * r.uniform(0.85f, 1.15f);
        // The same leaf goes in twice with opposite hints, so it is visible from above and below.
        for (float s : {1.0f, -1.0f}) {
            m.quad(base, mid - side, tip, mid + side, c, Vector3(0, s, 0));
        }
    }
}

void rockyEdge(MeshData& m)
{
    Random& r = m.random();
    for (int i = 0; i < 12; ++i)
        Scenery::rock(
            m, Vector3(slot(r, i, 12), 0, r.uniform(-30.0f, 30.0f)),
            Vector3(r.uniform(30.0f, 70.0f), r.uniform(20.0f, 45.0f), r.uniform(30.0f, 60.0f)),
            0.0f);
    for (int i = 0; i < 14; ++i)
        fern(m, Vector3(slot(r, i, 14), 0, r.uniform(-40.0f, 40.0f)), r.uniform(35.0f, 55.0f));
    for (int i = 0; i < 30; ++i)
        Scenery::grassTuft(m, Vector3(slot(r, i, 30), 0, r.uniform(-50.0f, 50.0f)),
                           r.uniform(18.0f, 34.0f), kGrass * 0.9f);
    for (int i = 0; i < 9; ++i)
        Scenery::mushroom(m, Vector3(slot(r, i, 9), 0, r.uniform(-40.0f, 40.0f)),
                          r.uniform(16.0f, 28.0f));
}
} // namespace

void FrontModels::generate(MediaWriter& writer)
{
    {
        MeshData m(5001);
        m.setColourJitter(0.05f);
        meadowEdge(m);
        writer.writeMesh("front_1.mesh", m);
    }
    {
        // A separate MeshData with its own seed keeps this piece independent of changes to the
        // first.
        MeshData m(5002);
        m.setColourJitter(0.05f);
        rockyEdge(m);
        writer.writeMesh("front_2.mesh", m);
    }
}
