// Cost of the physics layer: one 1/60 s step with 50, 200 and 400 boxes and
// convex hulls piling up on a triangle-mesh ground (contact reports and a
// trigger on, as the game has them), and baking the game's models.
//
//   bench_physics [MEDIA_DIR]    (default: this build's generated media)
//
// Goal: 200 bodies within 2.5 ms per step.
#include "physics/BulletActor.h"
#include "physics/BulletActorGroup.h"
#include "physics/BulletScene.h"
#include "physics/BulletShape.h"
#include "physics/BulletTrigger.h"

#include <OGRE/OgreDefaultHardwareBufferManager.h>
#include <OGRE/OgreException.h>
#include <OGRE/OgreLogManager.h>
#include <OGRE/OgreMesh.h>
#include <OGRE/OgreMeshManager.h>
#include <OGRE/OgreResourceGroupManager.h>
#include <OGRE/OgreRoot.h>
#include <OGRE/OgreSubMesh.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Counts only time the calling thread spends on a processor; waiting and work done by other
// threads are left out. The value means something only as the difference of two readings.
double threadMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// 64 x 62 quads over 4000 x 4000 with gentle hills: 7936 triangles.
void makeGround(const std::string& name)
{
    // 65 by 63 points give 4095 vertices, so the highest index is 4094 and fits the 16-bit index
    // buffer below. A finer grid must stay within 65536 vertices or the cast in the index lambda
    // would wrap.
    const int columns = 65, rows = 63;
    const float size = 4000;
    std::vector<float> positions;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            // Multiplying by the float size first keeps this out of integer division: column 0
            // gives -2000, column 32 gives 0 and column 64 gives 2000.
            float x = -size / 2 + size * c / (columns - 1);
            float z = -size / 2 + size * r / (rows - 1);
            positions.insert(positions.end(), {x, 20 * std::sin(x / 300) * std::cos(z / 250), z});
        }
    }
    std::vector<std::uint16_t> indices;
    for (int r = 0; r + 1 < rows; ++r) {
        for (int c = 0; c + 1 < columns; ++c) {
            auto at = [&](int rr, int cc) { return std::uint16_t(rr * columns + cc); };
            // Two triangles per quad, both wound so that their normals point up. The first quad
            // yields 0, 65, 1 and 1, 65, 66.
            indices.insert(indices.end(),
                           {at(r, c), at(r + 1, c), at(r, c + 1), at(r, c + 1), at(r + 1, c),
                            at(r + 1, c + 1)});
        }
    }
    // The mesh manager keeps the mesh under this name, which is how stepCost's triangleMesh call
    // finds it without a file. Ogre's root and a hardware buffer manager must exist by now.
    Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().createManual(name, Ogre::RGN_DEFAULT);
    // The mesh takes ownership and deletes this along with itself.
    auto* data = new Ogre::VertexData();
    mesh->sharedVertexData = data;
    data->vertexCount = positions.size() / 3;
    data->vertexDeclaration->addElement(0, 0, Ogre::VET_FLOAT3, Ogre::VES_POSITION);
    auto& buffers = Ogre::HardwareBufferManager::getSingleton();
    auto vertices = buffers.createVertexBuffer(3 * sizeof(float), data->vertexCount,
                                               Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY);
    // The byte count comes from the buffer, so it must equal that of the vector: three tightly
    // packed floats per vertex, as the declaration above says.
    vertices->writeData(0, vertices->getSizeInBytes(), positions.data(), true);
    data->vertexBufferBinding->setBinding(0, vertices);
    Ogre::SubMesh* sub = mesh->createSubMesh();
    sub->useSharedVertices = true;
    auto index = buffers.createIndexBuffer(Ogre::HardwareIndexBuffer::IT_16BIT, indices.size(),
                                           Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY);
    index->writeData(0, index->getSizeInBytes(), indices.data(), true);
    sub->indexData->indexBuffer = index;
    sub->indexData->indexCount = indices.size();
    // Ogre does not work out bounds for a mesh filled by hand. The hills reach 20 up and down,
    // well within the 100 given here.
    mesh->_setBounds(Ogre::AxisAlignedBox(-size / 2, -100, -size / 2, size / 2, 100, size / 2));
}

struct CountingCallback : Lumbra::IBulletContactCallback, Lumbra::IBulletTriggerCallback {
    long reports = 0;
    void onStartTouch(Lumbra::BulletActor*, Lumbra::BulletActor*) override { ++reports; }
    void onEnter(Lumbra::BulletTrigger*, Lumbra::BulletActor*) override { ++reports; }
    void onLeave(Lumbra::BulletTrigger*, Lumbra::BulletActor*) override { ++reports; }
};

// Fixed pseudo-random numbers in [0, 1): the same piles every run.
struct Random {
    std::uint32_t state = 12345;
    double next()
    {
        // Unsigned arithmetic wraps modulo 2^32, which the generator relies on.
        state = state * 1664525u + 1013904223u;
        // Drops the low 8 bits, the least random ones in a generator of this kind, and divides the
        // remaining 24 by 2^24, so the largest result stays just below 1.
        return (state >> 8) / double(1 << 24);
    }
};

// Builds a fresh scene for each body count, so no run inherits bodies from the one before; only
// the shapes are shared. The list of shapes must not be empty, as it is indexed modulo its size.
void stepCost(int bodies, const std::vector<std::shared_ptr<Lumbra::BulletShape>>& shapes)
{
    Lumbra::BulletScene scene("bench", nullptr, true, false);
    // Lengths are in centimetres, so 980 is ordinary gravity of 9.8 m/s².
    scene.setGravity(Ogre::Vector3(0, -980, 0));
    CountingCallback callback;
    Lumbra::BulletActorGroup* crates = scene.createActorGroup("crates");
    Lumbra::BulletActorGroup* ground = scene.createActorGroup("ground");
    crates->setContactCallback(&callback);
    ground->setContactCallback(&callback);
    crates->setCollisionCallback(ground, 2, true);
    ground->setCollisionCallback(crates, 2, true);
    scene.createActor("ground",
                      Lumbra::BulletShape::triangleMesh("bench_ground.mesh", Ogre::Vector3(1)),
                      Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY,
                      Lumbra::BulletActorParams::parse("group:ground"));
    // Placed over the middle of the pile, so that bodies pass through it and trigger handling is
    // part of the measured step.
    scene.createTrigger(Ogre::Vector3(400, 100, 400), Ogre::Vector3(0, 150, 0),
                        Ogre::Quaternion::IDENTITY, &callback);

    // Layers of 6 x 6, 70 apart, a metre above each other: they land and pile.
    Random random;
    Lumbra::BulletActorParams params = Lumbra::BulletActorParams::parse("group:crates");
    for (int i = 0; i < bodies; ++i) {
        // Body 50 is in layer 1, row 2, column 2. The column can skip the modulo 36 because 36 is
        // a multiple of 6.
        int layer = i / 36, row = (i % 36) / 6, column = i % 6;
        Ogre::Vector3 position(-175 + 70 * column + float(random.next() * 10), 120 + 100 * layer,
                               -175 + 70 * row + float(random.next() * 10));
        // The axis has a fixed y of 1, so it can never have zero length when normalised.
        Ogre::Quaternion turn(
            Ogre::Radian(float(random.next() * 6.28)),
            Ogre::Vector3(float(random.next()), 1, float(random.next())).normalisedCopy());
        // Shapes are dealt out in turn. Without the game's models only the two boxes alternate, so
        // those figures are not comparable with a run that has the hulls.
        scene.createActor("body", shapes[size_t(i) % shapes.size()], position, turn, params);
    }

    for (int step = 0; step < 30; ++step) // the lowest layers land
        scene.simulate(1.0 / 60.0);
    std::vector<double> samples, cpu;
    // 300 steps are five simulated seconds; the upper layers are still falling in the early ones,
    // so the samples cover both landing and settled piles.
    for (int step = 0; step < 300; ++step) {
        auto start = Clock::now();
        // Read inside the wall-clock interval, so the wall sample also carries the small cost of
        // these readings.
        double cpuStart = threadMilliseconds();
        scene.simulate(1.0 / 60.0);
        cpu.push_back(threadMilliseconds() - cpuStart);
        samples.push_back(millisecondsSince(start));
    }
    std::sort(samples.begin(), samples.end());
    std::printf("step_%d_bodies_median: %.3f ms\n", bodies, samples[samples.size() / 2]);
    // Integer arithmetic: with 300 samples this is index 285 of the sorted list.
    std::printf("step_%d_bodies_p95: %.3f ms\n", bodies, samples[samples.size() * 95 / 100]);
    // Processor time of this thread alone: what the step costs on a busy machine.
    std::sort(cpu.begin(), cpu.end());
    std::printf("step_%d_bodies_cpu_median: %.3f ms\n", bodies, cpu[cpu.size() / 2]);
    std::printf("step_%d_bodies_cpu_p95: %.3f ms\n", bodies, cpu[cpu.size() * 95 / 100]);
    // Goes to stderr so that stdout holds only the figures. The count includes the untimed steps
    // and adds contacts and trigger events together.
    std::fprintf(stderr, "(%d bodies: %ld reports)\n", bodies, callback.reports);
}

template <typename Bake>
void bakeCost(const char* kind, const std::string& mesh, Bake bake)
{
    auto start = Clock::now();
    // A true first bake only if the cache holds nothing for this mesh and kind; main clears it
    // beforehand. The result is kept to compare with the later calls.
    std::shared_ptr<Lumbra::BulletShape> shape = bake(mesh, Ogre::Vector3(1));
    double first = millisecondsSince(start);
    const int repeats = 1000;
    start = Clock::now();
    // The same pointer must come back each time; a different one means the shape was baked again
    // and the cached figure is not a cache lookup.
    for (int i = 0; i < repeats; ++i)
        if (bake(mesh, Ogre::Vector3(1)) != shape)
            std::fprintf(stderr, "%s %s: not from the cache\n", kind, mesh.c_str());
    // Milliseconds for all calls become microseconds per call: 2 ms over 1000 calls prints as
    // 2.000 us.
    double cached = millisecondsSince(start) * 1000 / repeats;
    std::string name = mesh.substr(0, mesh.find('.'));
    std::printf("bake_%s_%s_first: %.3f ms\n", kind, name.c_str(), first);
    std::printf("bake_%s_%s_cached: %.3f us\n", kind, name.c_str(), cached);
}

} // namespace

int main(int argc, char** argv)
{
    const std::string media = argc > 1 ? argv[1] : TARVOK_MEDIA_DIR;
    // Created before the root, which would otherwise make a log manager of its own. The last
    // argument suppresses the log file.
    auto log = std::make_unique<Ogre::LogManager>();
    log->createLog("bench_physics.log", true, false, true);
    auto root = std::make_unique<Ogre::Root>("", "", "");
    // Keeps vertex and index buffers in main memory, so meshes can be built and read without a
    // render system.
    auto buffers = std::make_unique<Ogre::DefaultHardwareBufferManager>();
    int status = 0;
    try {
        makeGround("bench_ground.mesh");
        std::vector<std::shared_ptr<Lumbra::BulletShape>> shapes = {
            Lumbra::BulletShape::box(Ogre::Vector3(50, 50, 50)),
            Lumbra::BulletShape::box(Ogre::Vector3(60, 30, 40)),
        };
        // Missing models are not fatal: the step costs are still measured with boxes, and only the
        // baking part is skipped.
        bool haveMedia = true;
        try {
            auto& groups = Ogre::ResourceGroupManager::getSingleton();
            groups.addResourceLocation(media, "FileSystem", "BenchMedia");
            // Meshes only: the scripts there (materials with textures, particle systems) would
            // need a render system and the particle plug-in.
            // The crate and the crystal as dynamic hulls beside the boxes.
            shapes.push_back(Lumbra::BulletShape::convexHull("box.mesh", Ogre::Vector3(0.6f)));
            shapes.push_back(Lumbra::BulletShape::convexHull("mana.mesh", Ogre::Vector3(1)));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "no game models in %s (%s): boxes only\n", media.c_str(),
                         e.what());
            haveMedia = false;
        }

        for (int bodies : {50, 200, 400})
            stepCost(bodies, shapes);

        if (haveMedia) {
            // Drops what the step runs cached, so that each first bake below starts from nothing.
            Lumbra::BulletShape::clearCache();
            for (const char* mesh : {"player.mesh", "enemy.mesh", "wall.mesh", "foreground_1.mesh",
                                     "background_1.mesh"}) {
                // Loaded once up front: the figures are the bake alone.
                auto start = Clock::now();
                Ogre::MeshManager::getSingleton().load(mesh, Ogre::RGN_AUTODETECT);
                std::printf("mesh_load_%s: %.3f ms\n",
                            std::string(mesh).substr(0, std::string(mesh).find('.')).c_str(),
                            millisecondsSince(start));
                bakeCost("hull", mesh, &Lumbra::BulletShape::convexHull);
                bakeCost("trimesh", mesh, &Lumbra::BulletShape::triangleMesh);
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_physics: %s\n", e.what());
        status = 1;
    }
    // Teardown runs after a failure too. Shapes and meshes go first, while the mesh manager and
    // the buffer manager still exist; the root follows, then the buffers, and the log goes last
    // because the others may still write to it.
    Lumbra::BulletShape::clearCache();
    Ogre::MeshManager::getSingleton().removeAll();
    root.reset();
    buffers.reset();
    log.reset();
    return status;
}
