// The editors' side of their pages, over a recording HTML engine, in a copy of the game's
// content: what the pages are told, what is saved where, and what a saved kind does to the
// stage and to the running level.
#include "app/Current.h"
#include "app/GameSession.h"
#include "app/SystemControlFrameListener.h"
#include "control/ControllerManager.h"
#include "control/OISControllerManagerImp.h"
#include "core/ComponentFamily.h"
#include "core/GameObject.h"
#include "core/GameObjectCollection.h"
#include "core/LiveObjects.h"
#include "core/NameHelpers.h"
#include "level/LevelBlock.h"
#include "level/OgreLevel.h"
#include "level/OgreLevelBlock.h"
#include "presentation/OgreRendererComponent.h"
#include "presentation/SideScrollingCamera.h"
#include "script/IObjectFactoryImp.h"
#include "script/ObjectFactory.h"
#include "tests/support/LevelRun.h"
#include "tests/ui/FakeWebCore.h"
#include "tests/ui/UiStage.h"
#include "ui/EditorPages.h"
#include "ui/GamePages.h"
#include "ui/WebPageUI.h"

#include <OGRE/OgreCamera.h>
#include <OGRE/OgreSceneNode.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

namespace fs = std::filesystem;

namespace {

using LumbraTest::FakeWebView;
using testing::Contains;
using testing::HasSubstr;

// The path is relative, so once SetUp has changed the working directory it names the crate script
// in the copy.
const char* const CRATE = "scripts/gameobjects/crate.lua";

// Reads in binary so that comparisons are byte for byte. A file that can't be opened gives an
// empty string instead of an error, which the save test relies on for paths that don't exist.
std::string text(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The game's pages with the tutorial started from the menus, run from a copy of the content
// scripts, so that saves change the copy only.
class EditorPagesTest : public testing::Test {
protected:
    // The order matters: the stage is built in the original folder, then the scripts are copied
    // and the working directory moved, and only then is the level started. From there on, relative
    // script paths in the tests and in the game resolve inside the copy.
    void SetUp() override
    {
        // The skip returns from SetUp with the stage still null, and TearDown runs all the same,
        // hence its null check.
        if (!LumbraTest::RenderStage::haveDisplay())
            GTEST_SKIP() << "needs an X display (the test scripts run this under Xvfb)";
        stage = std::make_unique<LumbraTest::UiStage>();
        ui = stage->ui.get();
        run = stage->run.get();
        runFolder = fs::current_path();
        // mkdtemp writes the chosen name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/tarvok-editor-XXXXXX";
        copy = mkdtemp(pattern);
        fs::copy(runFolder / "scripts", copy / "scripts", fs::copy_options::recursive);
        fs::current_path(copy);
        stage->startLevel("tutorial");
        level = stage->flow->getSession()->getLevel();
    }
    void TearDown() override
    {
        if (!stage)
            return;
        // The working directory belongs to the whole process, so it is moved back before the copy
        // is deleted; otherwise the next test would start in a folder that no longer exists.
        fs::current_path(runFolder);
        fs::remove_all(copy);
        stage.reset();
    }

    FakeWebView& view(const std::string& name) { return stage->view(name); }
    void call(const std::string& name, std::vector<std::string> arguments = {})
    {
        stage->call(name, std::move(arguments));
    }
    // The lookup uses operator[], so a property the page was never given reads as an empty string
    // and is also added to the map. A test that checks the map for emptiness has to look at it
    // directly, as the pick mode test does.
    std::string property(const std::string& viewName, const std::string& name)
    {
        return view(viewName).properties[name];
    }
    void clearScripts(const std::string& viewName) { view(viewName).scripts.clear(); }
    // Maps each regular file under the copy to its full contents. Comparing two of these maps
    // shows changed, added and deleted files alike, but nothing written outside the copy.
    std::map<std::string, std::string> snapshot() const
    {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(copy))
            if (entry.is_regular_file())
                files[entry.path().string()] = text(entry.path());
        return files;
    }
    Lumbra::EditorPages& editors() { return *ui->getEditors(); }

    std::unique_ptr<LumbraTest::UiStage> stage;
    // This pointer and the run below are borrowed from the stage and are dead once TearDown resets
    // it.
    Lumbra::WebPageUI* ui = nullptr;
    LumbraTest::LevelRun* run = nullptr;
    fs::path runFolder;
    fs::path copy;
    // Fetched once, after the level has started. It isn't refreshed, so it must not be used after
    // a test has unloaded the level.
    Lumbra::OgreLevel* level = nullptr;
};

TEST_F(EditorPagesTest, TheEntityEditorListsTemplatesAndShowsFilesAsProperties)
{
    call("begin_editor");
    call("begin_entityEditor");
    EXPECT_EQ(ui->getCurrentViewName(), "entityEditor");
    EXPECT_THAT(view("entityEditor").scripts, Contains("addTemplate()"));
    EXPECT_TRUE(stage->controllers->isKeyboardBlocked())
        << "typing in the page must not move the player";

    call("loadEntityFromFile", {CRATE});
    EXPECT_EQ(property("entityEditor", "luaText"), text(CRATE));
    EXPECT_EQ(property("entityEditor", "luaFile"), CRATE);
    EXPECT_THAT(view("entityEditor").scripts, Contains("setLuaText()"));

    // A text with quotes and script in it still arrives as a value only.
    call("loadEntityFromFile", {"/etc/passwd"});
    // The crate's text was set by the load before, so an empty value here shows that the refused
    // load replaced it and didn't leave the old text on the page.
    EXPECT_EQ(property("entityEditor", "luaText"), "");
    EXPECT_THAT(property("entityEditor", "message"), HasSubstr("absolute"));

    call("entityEditor_back");
    EXPECT_EQ(ui->getCurrentViewName(), "menuEditor");
    EXPECT_FALSE(stage->controllers->isKeyboardBlocked());
}

TEST_F(EditorPagesTest, SavesGoOnlyToContentFilesAndChangeNothingElse)
{
    call("begin_editor");
    call("begin_levelEditor");
    EXPECT_THAT(view("levelEditor").scripts, Contains("addLevelBlock()"));
    EXPECT_THAT(view("levelEditor").scripts, Contains("addLevel()"));
    call("loadCurrentLevel");
    EXPECT_EQ(property("levelEditor", "luaFile"), "scripts/levels/tutorial.lua");
    EXPECT_EQ(property("levelEditor", "levelSelection"), "tutorial");

    // Two paths that must be written and four that must be refused: one climbing out of the
    // folder, one absolute, one that starts in scripts but leaves it through "..", and one in a
    // folder that doesn't exist.
    const struct {
        const char* path;
        bool saved;
    } cases[] = {
        {"scripts/levels/tutorial.lua", true},
        {"scripts/levelblocks/meadowplain.lua", true},
        {"../outside.lua", false},
        {"/tmp/outside.lua", false},
        {"scripts/../config.lua", false},
        {"scripts/nowhere/x.lua", false},
    };
    for (const auto& c : cases) {
        // Taken anew for each case, so the edits saved by earlier cases are already part of what
        // is expected.
        auto expected = snapshot();
        // For the paths with no file behind them text() gives nothing, and the text sent is just
        // the appended line.
        const std::string edited = text(c.path) + "-- edited\n";
        call("saveLevelBlock", {c.path, edited});
        // Only a save that should succeed alters the expected map, and only under its own key. A
        // refused path leaves the map as it was, so any stray write in the copy makes the
        // comparison fail.
        if (c.saved)
            expected[(copy / c.path).lexically_normal().string()] = edited;
        EXPECT_EQ(snapshot(), expected) << c.path;
        EXPECT_THAT(property("levelEditor", "message"),
                    HasSubstr(c.saved ? "Saved " : "Not saved: "))
            << c.path;
    }
    // The snapshots can't see this file. The copy sits directly in the temporary folder, so
    // "../outside.lua" and the absolute path both lead here and one check covers the two.
    EXPECT_FALSE(fs::exists("/tmp/outside.lua"));
}

TEST_F(EditorPagesTest, ABrokenKindIsKeptAsItWasAndItsErrorNamesTheLine)
{
    call("begin_editor");
    call("begin_entityEditor");
    const std::string old = text(CRATE);
    call("saveEntity",
         {CRATE, "crate = {}\nfunction crate.make(id)\n  return GameObject(id\nend\n"});
    const std::string shown = property("entityEditor", "message");
    EXPECT_THAT(shown, HasSubstr("kept as it was"));
    EXPECT_THAT(shown, HasSubstr("crate.lua:4:")) << shown;
    Lumbra::GameObject* built =
        Lumbra::ObjectFactory::getSingleton().imp->getGameObject("crate", "x_y_crateTest_");
    ASSERT_NE(built, nullptr) << "the old kind still builds";
    EXPECT_NE(built->getComponent(Lumbra::ComponentFamily::RENDERER), nullptr);
    // The test owns what the factory hands back. This object goes before the next one is built
    // under the same id.
    delete built;

    // A file that runs but whose kind builds nothing keeps the old kind too.
    call("saveEntity", {CRATE, "crate = {}\nfunction crate.make(id) return nil end\n"});
    EXPECT_THAT(property("entityEditor", "message"), HasSubstr("built no object"));
    built = Lumbra::ObjectFactory::getSingleton().imp->getGameObject("crate", "x_y_crateTest_");
    ASSERT_NE(built, nullptr);
    delete built;
    (void)old;
}

TEST_F(EditorPagesTest, ASavedKindIsRebuiltOnTheStageAndInTheRunningLevel)
{
    // Ids and positions are kept by value because saving replaces the objects; the ids are what
    // the new ones are found by afterwards.
    std::map<std::string, Lumbra::DVector3> crates;
    for (Lumbra::LevelBlock* block : level->getLoadedBlocks())
        for (Lumbra::GameObject* o : block->getObjects())
            if (Lumbra::namePart(Lumbra::namePrefix(o->getID(), 2)) == "crate")
                crates[o->getID()] = o->getPosition();
    ASSERT_FALSE(crates.empty()) << "the tutorial's loaded blocks hold crates";

    call("begin_editor");
    call("begin_entityEditor");
    std::string edited = text(CRATE);
    const std::string mesh = "look:setMesh(\"box.mesh\")\n";
    // The scale line goes in right after the mesh is set. Its y of 3 differs from the 2 of the
    // other axes, so the later check can't pass on the wrong axis. If the mesh line were not in
    // the script, find would give npos and replace would throw, failing the test.
    edited.replace(edited.find(mesh), mesh.size(), mesh + "    look:setScale(2, 3, 2)\n");
    call("saveEntity", {CRATE, edited});
    EXPECT_THAT(property("entityEditor", "message"), HasSubstr("rebuilt in the level"));

    // This local hides the fixture's member of the same name: up to the end of the test, "stage"
    // is the object the editor shows.
    Lumbra::GameObject* stage = editors().getEditorObject();
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->getID(), "crate@dummyEditor_");
    EXPECT_EQ(stage->getPosition().x, Lumbra::EditorPages::STAGE_X);
    EXPECT_EQ(run->getCamera()->target, stage);
    EXPECT_TRUE(run->getCamera()->editorMode);

    // Each crate recorded before the save must be found under its old id at its old x, attached to
    // a scene node, and carry the new scale.
    for (const auto& [id, at] : crates) {
        Lumbra::GameObject* rebuilt = Lumbra::GameObjectCollection::getSingleton().get(id);
        ASSERT_NE(rebuilt, nullptr) << id;
        EXPECT_EQ(rebuilt->getPosition().x, at.x) << id;
        auto* look = dynamic_cast<Lumbra::OgreRendererComponent*>(
            rebuilt->getComponent(Lumbra::ComponentFamily::RENDERER));
        ASSERT_NE(look, nullptr);
        ASSERT_NE(look->getSceneNode(), nullptr) << id << " is back in its block's scene";
        EXPECT_EQ(look->getSceneNode()->getScale().y, 3) << id;
    }
    // Frames go on with the rebuilt objects.
    for (int i = 0; i < 10; ++i)
        run->step(1.0 / 60);

    // Leaving the editor must hand the camera back from the stage object to the player.
    call("entityEditor_back");
    EXPECT_FALSE(run->getCamera()->editorMode);
    EXPECT_EQ(run->getCamera()->target, level->getActivePlayer());
}

TEST_F(EditorPagesTest, ASavedBlockIsBuiltAgainInItsPlaceAndABrokenOneKeepsTheOld)
{
    const char* const BLOCK = "scripts/levelblocks/meadowpickups.lua";
    // The id is the block's id followed by the kind and the name from the block's script: "crate"
    // and "c1" become "crate@c1_".
    const std::string crateId = "LV_meadowpickups@b2_crate@c1_";
    // Searches the loaded blocks afresh on each call, since a rebuild may put another object under
    // the same id. Gives null when no loaded block has the id.
    const auto blockNamed = [&](const std::string& id) -> Lumbra::LevelBlock* {
        for (Lumbra::LevelBlock* block : level->getLoadedBlocks())
            if (block->getID() == id)
                return block;
        return nullptr;
    };
    Lumbra::LevelBlock* before = blockNamed("LV_meadowpickups@b2_");
    ASSERT_NE(before, nullptr);
    // Kept as a number because the old block may be gone after the save; "before" isn't touched
    // again from here on.
    const double blockX = static_cast<Lumbra::OgreLevelBlock*>(before)->getPosition().x;
    call("begin_editor");
    call("begin_levelEditor");

    std::string edited = text(BLOCK);
    const std::string crateLine = "{ \"crate\", \"c1\", 300, 40, -200 }";
    // Checked first so that a change to the shipped script shows up as a plain failure here and
    // not as an exception from replace below.
    ASSERT_NE(edited.find(crateLine), std::string::npos);
    edited.replace(edited.find(crateLine), crateLine.size(),
                   "{ \"crate\", \"c1\", 600, 40, -200 }");
    call("saveLevelBlock", {BLOCK, edited});
    EXPECT_THAT(property("levelEditor", "message"), HasSubstr("rebuilt in the level: 1"));
    Lumbra::LevelBlock* after = blockNamed("LV_meadowpickups@b2_");
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(static_cast<Lumbra::OgreLevelBlock*>(after)->getPosition().x, blockX);
    Lumbra::GameObject* crate = Lumbra::GameObjectCollection::getSingleton().get(crateId);
    ASSERT_NE(crate, nullptr);
    // The crate moves from the script's 300 to 600 while its block keeps its x, so the change
    // comes from the edited line alone.
    EXPECT_EQ(crate->getPosition().x, 600);
    for (int i = 0; i < 10; ++i)
        run->step(1.0 / 60);

    call("saveLevelBlock",
         {BLOCK, "meadowpickups = {}\nfunction meadowpickups.make(id) return nil end\n"});
    EXPECT_THAT(property("levelEditor", "message"), HasSubstr("kept as it was"));
    // These compare pointers, not ids: the old block and its crate must be the very same objects,
    // not equal ones built again.
    EXPECT_EQ(blockNamed("LV_meadowpickups@b2_"), after);
    EXPECT_EQ(Lumbra::GameObjectCollection::getSingleton().get(crateId), crate);
}

// Kinds that walk, think or answer the keys stand still on the stage.
TEST_F(EditorPagesTest, TheStageShowsAKindWithoutKeysMindOrBody)
{
    call("begin_editor");
    call("begin_entityEditor");
    for (const char* kind : {"player", "brute", "scout", "crate"}) {
        SCOPED_TRACE(kind);
        const std::string path = std::string("scripts/gameobjects/") + kind + ".lua";
        // Saving a file's own unchanged text is enough to put its kind on the stage.
        call("saveEntity", {path, text(path)});
        Lumbra::GameObject* stage = editors().getEditorObject();
        ASSERT_NE(stage, nullptr);
        EXPECT_EQ(stage->getComponent(Lumbra::ComponentFamily::KEYBOARD_CONTROLLER), nullptr);
        EXPECT_EQ(stage->getComponent(Lumbra::ComponentFamily::AI), nullptr);
        EXPECT_EQ(stage->getComponent(Lumbra::ComponentFamily::PHYSICS), nullptr);
        // Half a second of game time, in which a kind that still had a body, a mind or keys could
        // drift from its place.
        for (int i = 0; i < 30; ++i)
            run->step(1.0 / 60);
        EXPECT_EQ(stage->getPosition().x, Lumbra::EditorPages::STAGE_X);
        EXPECT_EQ(stage->getPosition().y, Lumbra::EditorPages::STAGE_Y);
    }
}

TEST_F(EditorPagesTest, PickModeTogglesTheButtonsAndAPickInEmptySpaceChangesNothing)
{
    call("begin_editor");
    call("begin_entityEditor");
    // The list is compared whole further down, so whatever opening the page ran has to go first.
    clearScripts("entityEditor");
    call("newPick");
    EXPECT_TRUE(editors().isEntityPicking());
    call("newPick");
    EXPECT_FALSE(editors().isEntityPicking());
    // Exact order matters here: the buttons are disabled before the pick begins and enabled before
    // it ends.
    EXPECT_EQ(view("entityEditor").scripts,
              (std::vector<std::string>{"disableButtons()", "newPick()", "enableButtons()",
                                        "endNewPick()"}));

    // The third call turns the mode on again. Scripts and properties are then cleared so that the
    // checks at the end see only what the click itself causes.
    call("newPick");
    clearScripts("entityEditor");
    view("entityEditor").properties.clear();
    // The camera looks up into the empty sky above everything.
    Ogre::Camera* camera = run->getCamera()->ogreCamera;
    Ogre::SceneNode* node = camera->getParentSceneNode();
    node->setPosition(0, 1e7, 0);
    // An Ogre camera looks along its negative z axis, and a quarter turn about x points that axis
    // straight up.
    node->setOrientation(Ogre::Quaternion(Ogre::Degree(90), Ogre::Vector3::UNIT_X));
    // The middle of the 160 by 120 window. The click counts as handled although it hits nothing,
    // and the mode stays on for another try.
    EXPECT_TRUE(editors().mouseReleased(80, 60));
    EXPECT_TRUE(view("entityEditor").properties.empty());
    EXPECT_TRUE(view("entityEditor").scripts.empty());
    EXPECT_TRUE(editors().isEntityPicking());
}

// A click on the ground below the player: the block pick opens the file of the block the player
// stands on and stays on; the entity pick opens the file of what it hit and ends.
TEST_F(EditorPagesTest, APickOnTheGroundOpensItsBlockOrWhatItHit)
{
    // Drawn frames: the query finds what the scene's bounds hold once a frame has updated them.
    for (int i = 0; i < 30; ++i)
        run->render(1.0 / 60);
    call("begin_editor");
    call("begin_levelEditor");
    call("pickBlock");
    // In the 160 by 120 window this is the middle column, five pixels above the bottom edge.
    ASSERT_TRUE(editors().mouseReleased(80, 115));
    EXPECT_EQ(property("levelEditor", "luaFile"), "scripts/levelblocks/meadowpickups.lua");
    EXPECT_EQ(property("levelEditor", "luaText"), text("scripts/levelblocks/meadowpickups.lua"));
    EXPECT_TRUE(editors().isBlockPicking()) << "the block pick stays on";
    // The same call switches the mode off again, after which an identical click is no longer taken
    // by the editor.
    call("pickBlock");
    EXPECT_FALSE(editors().mouseReleased(80, 115)) << "no pick once the mode is off";

    call("open_backToEditor");
    call("begin_entityEditor");
    call("newPick");
    ASSERT_TRUE(editors().mouseReleased(80, 115));
    // The test doesn't fix what the click hits, so it asks only that the page names an existing
    // file and shows that file's text.
    const std::string file = property("entityEditor", "luaFile");
    EXPECT_TRUE(fs::is_regular_file(file)) << file;
    EXPECT_EQ(property("entityEditor", "luaText"), text(file));
    EXPECT_FALSE(editors().isEntityPicking()) << "a pick ends the pick mode";
}

// The session, the current game state, the camera and the capture each held something of the
// level. All of them must have dropped it, or a later frame could follow a pointer to a destroyed
// object.
TEST_F(EditorPagesTest, UnloadingTheLevelLetsGoOfItEverywhere)
{
    call("begin_editor");
    call("begin_levelEditor");
    call("reloadLevel");
    EXPECT_FALSE(stage->flow->getSession()->isRunning());
    EXPECT_EQ(Lumbra::Current::getSingleton().level, nullptr);
    EXPECT_FALSE(Lumbra::Current::getSingleton().gameRunning);
    EXPECT_EQ(run->getCamera()->target, nullptr);
    EXPECT_EQ(run->getCamera()->savedTarget, nullptr);
    EXPECT_EQ(stage->flow->getCapture(), nullptr);
    // Nothing to unload or show now.
    call("reloadLevel");
    call("loadCurrentLevel");
    // Nothing earlier in this test sets the property, so it may be either unset or set to an empty
    // text.
    EXPECT_EQ(property("levelEditor", "luaFile"), "");
}

} // namespace
