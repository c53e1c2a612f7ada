#include "ImageComparison.h"
#include "tests/support/PngFile.h"
#include "tests/support/RenderStage.h"
#include "tests/support/ShowcaseScene.h"

#include "core/GameObject.h"
#include "core/MovementEvent.h"

#include <OGRE/OgreImage.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

namespace {

constexpr double kStep = 1.0 / 60.0;
// llvmpipe gives the same bytes run after run; the margins only absorb a change of build type
// or Mesa version. A missing prop, a wrong facing or a walk a few frames off is far beyond them.
constexpr int kChannelTolerance = 8;
constexpr double kAllowedDifferingFraction = 0.001;

const std::filesystem::path kReference =
    std::filesystem::path(TARVOK_GOLDEN_DIR) / "player_walking_by_props.png";

bool updateRequested()
{
    const char* update = std::getenv("TARVOK_UPDATE_GOLDEN");
    return update != nullptr && std::string(update) == "1";
}

} // namespace

// The player walks right past the level's props on a ground strip, seen through the game's
// camera; renderer, animation and facing all show in the picture.
TEST(GoldenImage, PlayerWalkingByTheProps)
{
    if (!LumbraTest::RenderStage::haveDisplay()) {
        GTEST_SKIP() << "needs an X display (the test scripts run this under Xvfb)";
    }
    LumbraTest::RenderStage stage; // 640 x 480, fixed seed
    Ogre::Image actual;
    {
        LumbraTest::ShowcaseScene scene(stage.getSceneManager(), -100.0);
        scene.addPropRow();
        Lumbra::GameObject* player = scene.addCharacter("player", "player.mesh", -120.0, 0.0);
        player->raise(new Lumbra::MovementEvent(Lumbra::MovementEvent::WALK_RIGHT), true);
        for (int frame = 1; frame <= 21; ++frame) {
            player->changePosition(-120.0 + 3.0 * frame, 0.0, 0.0);
            scene.advance(kStep);
            stage.renderFrame(kStep);
        }
        actual = stage.capture(kStep);
    }

    if (updateRequested()) {
        std::filesystem::create_directories(kReference.parent_path());
        LumbraTest::PngFile::write(kReference.string(), actual);
        std::cout << "golden reference written: " << kReference.string() << std::endl;
        return;
    }
    ASSERT_TRUE(std::filesystem::exists(kReference))
        << "no reference " << kReference << "; run with TARVOK_UPDATE_GOLDEN=1 to make it";

    const Ogre::Image reference = LumbraTest::PngFile::read(kReference.string());
    const ImageComparison comparison(actual, reference, kChannelTolerance);
    if (comparison.sameSize() && comparison.differingFraction() <= kAllowedDifferingFraction) {
        return;
    }
    const std::filesystem::path out(TARVOK_GOLDEN_OUTPUT_DIR);
    std::filesystem::create_directories(out);
    const std::filesystem::path actualFile = out / "player_walking_by_props.actual.png";
    const std::filesystem::path diffFile = out / "player_walking_by_props.diff.png";
    LumbraTest::PngFile::write(actualFile.string(), actual);
    LumbraTest::PngFile::write(diffFile.string(), comparison.diffImage());
    ADD_FAILURE() << "rendered picture differs from " << kReference << ": "
                  << comparison.differingPixels() << " pixels ("
                  << 100.0 * comparison.differingFraction() << "%, allowed "
                  << 100.0 * kAllowedDifferingFraction << "%) beyond " << kChannelTolerance
                  << "/255, largest difference " << comparison.largestDifference()
                  << (comparison.sameSize() ? "" : ", sizes differ") << "\n  actual: " << actualFile
                  << "\n  diff:   " << diffFile
                  << "\n  if the change is intended: TARVOK_UPDATE_GOLDEN=1 ctest -R GoldenImage";
}
