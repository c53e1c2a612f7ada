// The gesture capture in a streamed level: its gesture files, its strokes and the spells they
// cast, with a camera looking straight at the playing field so that the window's centre is a
// known point of it.
#include "tests/level/LevelStage.h"

#include "app/Current.h"
#include "core/Character.h"
#include "core/CharacterChangedEvent.h"
#include "core/ComponentFamily.h"
#include "gestures/GestureCapture.h"
#include "gestures/SpellBook.h"
#include "physics/BulletActor.h"
#include "physics/PhysicsComponent.h"
#include "physics/RagdollComponent.h"
#include "presentation/OgreRendererComponent.h"
#include "presentation/SideScrollingCamera.h"

#include <OGRE/OgreCamera.h>
#include <OGRE/OgreRenderWindow.h>
#include <OGRE/OgreSceneNode.h>
#include <Strova/Recognizer.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

using Lumbra::GestureCapture;
using testing::HasSubstr;

namespace {

// Points of a stroke in window pixels.
using Stroke = std::vector<std::pair<int, int>>;

// A straight stroke of n points from (x0, y0) to (x1, y1).
Stroke line(int x0, int y0, int x1, int y1, int n)
{
    // Multiplying before dividing makes both ends exact in whole pixels: from 0 to 300 with n = 10
    // the steps are 0, 33, 66, 100 and so on up to 300. n must not be 1, since n - 1 is the
    // divisor.
    Stroke s;
    for (int i = 0; i < n; ++i)
        s.emplace_back(x0 + (x1 - x0) * i / (n - 1), y0 + (y1 - y0) * i / (n - 1));
    return s;
}

// A stroke through the corners, n points along each leg.
Stroke path(const Stroke& corners, int n)
{
    Stroke s;
    // The test is written as c + 1 < size because size - 1 would wrap around for an empty list.
    // Fewer than two corners give an empty stroke.
    for (std::size_t c = 0; c + 1 < corners.size(); ++c) {
        Stroke leg = line(corners[c].first, corners[c].second, corners[c + 1].first,
                          corners[c + 1].second, n);
        // A later leg leaves out its first point, the corner on which the leg before it ended, so
        // no corner comes twice. Three corners give 2 * (n - 1) + 1 points: 5 for n = 3, 11 for n
        // = 6.
        s.insert(s.end(), leg.begin() + (c == 0 ? 0 : 1), leg.end());
    }
    return s;
}

// Two gestures that the angle-sequence recognizer tells apart by their turn: right then down
// ("platform"), down then right ("health").
const char* const twoGestures = "<gestures>\n"
                                "  <!-- a comment between gestures is skipped -->\n"
                                "  <gesture name=\"platform\" mana=\"-10.7\" health=\"0\">\n"
                                "    <example>%RIGHT%</example>\n"
                                "  </gesture>\n"
                                "  <gesture name=\"health\" mana=\"-5\" health=\"30\">\n"
                                "    <example>%DOWN%</example>\n"
                                "  </gesture>\n"
                                "</gestures>\n";

// Lua source of a kind: a global table whose make function builds an object from an identifier.
// The table's name is also the one registered with addGameObjectName and the one a spell passes to
// have such an object made.
const char* const platformKind = "platform = {}\n"
                                 "function platform.make(id)\n"
                                 "  local o = GameObject(id)\n"
                                 "  local look = RendererComponent(id .. '_renderer')\n"
                                 "  look:setMesh('platform.mesh')\n"
                                 "  o:addGOC(look)\n"
                                 "  return o\n"
                                 "end\n";

// Built like the platform kind, with a physics component added to the renderer.
const char* const boxKind = "solidBoxPop = {}\n"
                            "function solidBoxPop.make(id)\n"
                            "  local o = GameObject(id)\n"
                            "  local look = RendererComponent(id .. '_renderer')\n"
                            "  look:setMesh('box.mesh')\n"
                            "  o:addGOC(look)\n"
                            "  o:addGOC(PhysicsComponent(id .. '_physics'))\n"
                            "  return o\n"
                            "end\n";

// Gives the stroke as p elements with x and y attributes, ready to stand inside an example element
// of a gesture file.
std::string points(const Stroke& s)
{
    std::string text;
    for (const auto& [x, y] : s)
        text += "<p x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\"/>";
    return text;
}

// Replaces the first occurrence and leaves later ones alone. The key must occur in the text:
// otherwise find gives npos and replace throws std::out_of_range, which fails the test.
std::string replaced(std::string text, const std::string& key, const std::string& value)
{
    text.replace(text.find(key), key.size(), value);
    return text;
}

// The game's own spell file of that name; empty when the game has no such spell.
std::string gameSpell(const std::string& name)
{
    // A file that does not open yields no characters, so the result is an empty string and not an
    // error.
    std::ifstream file(std::string(TARVOK_RUN_DIR) + "/spells/" + name + ".lua");
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Lines of the text that mention what.
int linesWith(const std::string& text, const std::string& what)
{
    std::istringstream lines(text);
    int n = 0;
    // Inside the loop the variable line hides the function of that name. The comparison adds 0 or
    // 1, so a line that mentions the text twice still counts once.
    for (std::string line; std::getline(lines, line);)
        n += line.find(what) != std::string::npos;
    return n;
}

// Fixture for a capture working on a streamed level. SetUp writes gesture and spell files and
// tells the configuration where the gestures are; play builds the level and its player and makes
// the capture; draw feeds it mouse events and returns what it printed. The files are read while
// the capture is made, so a test that changes them has to call made afterwards.
class GestureCaptureTest : public LumbraTest::LevelStage {
public:
    void SetUp() override
    {
        LevelStage::SetUp();
        // A skip inside the base class's SetUp returns from that function alone. Without this
        // check the code below would go on with a stage that was not set up.
        if (IsSkipped())
            return;
        lua("getConfig():define('GESTURE_DIRECTORY', 'gestures/')\n"
            "getConfig():define('GESTURE_FILEEXTENSION', '.xml')\n");
        // Both example strokes have 300 pixels and ten points a leg, 19 points in all. The tests
        // draw the same shapes with legs of 20 or 60 pixels, so a match rests on the shape and not
        // on the size.
        writeGestures(replaced(
            replaced(twoGestures, "%RIGHT%", points(path({{0, 0}, {300, 0}, {300, 300}}, 10))),
            "%DOWN%", points(path({{0, 0}, {0, 300}, {300, 300}}, 10))));
        installSpell("platform", "-10.7", "0");
        installSpell("health", "-5", "30");
        // Content files are read when the script layer starts; this one comes later.
        writeObject("platform", platformKind);
        lua(platformKind);
        objects().addGameObjectName("platform");
        // play aims the view by moving this Ogre camera's scene node directly, so the
        // side-scrolling camera needs no more than the pointer.
        camera.ogreCamera = stage->getCamera();
    }

    void TearDown() override
    {
        // The capture was made with the stage's scene, window and physics, so it goes before the
        // base class takes its turn. After a skipped SetUp it is null and the reset does nothing.
        capture.reset();
        LevelStage::TearDown();
    }

    // Without a name the text goes to spells.xml again, so nameGestures replaces the gestures that
    // SetUp wrote and does not add a second file beside them.
    void writeGestures(const std::string& text, const std::string& name = "spells.xml")
    {
        run.write("gestures/" + name, text);
    }

    // The game's spell of that name, at the costs of the test gesture it is drawn with.
    void installSpell(const std::string& name, const std::string& mana, const std::string& health)
    {
        std::string text = gameSpell(name);
        // With no game spell of that name no file is written. The gesture is still trained and
        // recognized, but casts nothing; the names "right" and "down" are used that way.
        if (text.empty())
            return;
        // Each pattern runs from the key to the next comma, so the game's file has to write the
        // cost as "mana = value," with these spaces. Where nothing matches, the text stays as it
        // is and keeps the game's own cost.
        text = std::regex_replace(text, std::regex("mana = [^,]*,"), "mana = " + mana + ",");
        text = std::regex_replace(text, std::regex("health = [^,]*,"), "health = " + health + ",");
        run.write("spells/" + name + ".lua", text);
    }

    // A level with a character player of 100 health and mana, the camera on block B's middle
    // at height 500, and a capture made for it.
    Lumbra::Character* play()
    {
        makeLevel(3, Lumbra::Level::LEFT_TO_RIGHT);
        startPaging();
        Lumbra::Current::getSingleton().level = level.get();
        hero = new Lumbra::Character("hero");
        hero->setHealth(100);
        hero->setMana(100);
        level->setPlayerObject2(hero);
        level->setActivePlayer(hero);
        centre = block('B')->getPosition().x;
        // An Ogre camera without rotation looks along negative z, so from z = 2000 its axis meets
        // the plane z = 0 at height 500 above the block's x. The window's centre then shows a
        // known point.
        stage->getCamera()->getParentSceneNode()->setPosition(Ogre::Real(centre), 500, 2000);
        stage->getCamera()->getParentSceneNode()->setOrientation(Ogre::Quaternion::IDENTITY);
        made();
        // Reports a missing gesture here, before a later stroke fails for a less clear reason.
        // EXPECT is used because ASSERT needs a function that returns void.
        EXPECT_EQ(capture->getTrainedCount(), 2u);
        return hero;
    }

    // Makes the capture anew; gives what it said, its errors first.
    std::string made()
    {
        // The old capture is destroyed before the new one is built, so the two do not hold the
        // same scene node name at once. It also goes before the output is captured, which keeps
        // its parting messages out of the result.
        capture.reset();
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        capture = std::make_unique<GestureCapture>(nullptr, scene, stage->getWindow(), &camera,
                                                   physics.get());
        // Called before the captured output is collected, so whatever setLevel prints is part of
        // the result too.
        capture->setLevel(level.get());
        const std::string errors = testing::internal::GetCapturedStderr();
        return errors + testing::internal::GetCapturedStdout();
    }

    // Names the two test gestures (right then down, down then right) and makes the capture anew.
    void nameGestures(const std::string& rightDown, const std::string& downRight)
    {
        // The quotes belong to the search keys: a bare health would first match the attribute
        // health= of the first gesture, while the quoted word is found only as a gesture's name.
        writeGestures(
            replaced(replaced(replaced(replaced(twoGestures, "%RIGHT%",
                                                points(path({{0, 0}, {300, 0}, {300, 300}}, 10))),
                                       "%DOWN%", points(path({{0, 0}, {0, 300}, {300, 300}}, 10))),
                              "\"platform\"", "\"" + rightDown + "\""),
                     "\"health\"", "\"" + downRight + "\""));
        // Clears out the spell files of the former names, so that no more than the two new names
        // can have a spell. The relative path is the directory installSpell writes to through run.
        std::filesystem::remove_all("spells");
        installSpell(rightDown, "-10.7", "0");
        installSpell(downRight, "-5", "30");
        made();
    }

    // The window pixel where a world point is seen.
    std::pair<int, int> pixelOf(const Ogre::Vector3& world) const
    {
        Ogre::Camera* c = stage->getCamera();
        // View and projection matrix take the point to the range -1 to 1 on both axes. Ogre's
        // product of a 4x4 matrix and a Vector3 already divides by w, so no perspective division
        // follows.
        const Ogre::Vector3 ndc = c->getProjectionMatrix() * (c->getViewMatrix() * world);
        // Pixel rows count downward while y here points up, hence 1 - y: the top edge, y = 1,
        // becomes row 0 and y = 0 the middle row. The cast to int cuts off fractions, so the
        // result can be off by part of a pixel.
        return {int((ndc.x + 1) / 2 * stage->getWindow()->getWidth()),
                int((1 - ndc.y) / 2 * stage->getWindow()->getHeight())};
    }

    // A right-then-down stroke that starts at the pixel of a world point.
    Stroke rightDownFrom(const Ogre::Vector3& world) const
    {
        const auto [x, y] = pixelOf(world);
        // Legs of 20 pixels with six points each give 11 points, 4 pixels apart, which is enough
        // for the stroke to be recognized.
        return path({{x, y}, {x + 20, y}, {x + 20, y + 20}}, 6);
    }

    // Window pixels of the window's centre, offset by (dx, dy).
    int cx(int dx = 0) const { return int(stage->getWindow()->getWidth() / 2) + dx; }
    int cy(int dy = 0) const { return int(stage->getWindow()->getHeight() / 2) + dy; }

    // An event holds its state by reference: the state lives in the fixture.
    OIS::MouseEvent at(int x, int y)
    {
        // Writing here also changes what events made earlier report, so one event must be handled
        // before the next is made. draw does so by passing each one straight to the capture.
        mouse.X.abs = x;
        mouse.Y.abs = y;
        return OIS::MouseEvent(nullptr, mouse);
    }

    // Presses, moves through and releases button over the stroke; returns what was printed, its
    // errors first.
    std::string draw(const Stroke& stroke, OIS::MouseButtonID button = OIS::MB_Right,
                     const std::function<void()>& midway = nullptr)
    {
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        capture->mousePressed(at(stroke.front().first, stroke.front().second), button);
        // The press has sent point 0 already, and the release repeats the last point. A stroke of
        // a single point skips the loop and is a plain click.
        for (std::size_t i = 1; i < stroke.size(); ++i) {
            capture->mouseMoved(at(stroke[i].first, stroke[i].second));
            // Runs midway once, right after the point at index size / 2 has been sent: index 11 of
            // the 23 points of down(12).
            if (i == stroke.size() / 2 && midway)
                midway();
        }
        capture->mouseReleased(at(stroke.back().first, stroke.back().second), button);
        const std::string errors = testing::internal::GetCapturedStderr();
        return errors + testing::internal::GetCapturedStdout();
    }

    // The two gestures drawn around the window's centre, n points a leg.
    Stroke right(int n = 6) const
    {
        // Both gestures go from the same upper left to the same lower right corner and differ in
        // the turn alone. With n = 6 the points lie 12 pixels apart.
        return path({{cx(-30), cy(-30)}, {cx(30), cy(-30)}, {cx(30), cy(30)}}, n);
    }
    Stroke down(int n = 6) const
    {
        return path({{cx(-30), cy(-30)}, {cx(-30), cy(30)}, {cx(30), cy(30)}}, n);
    }

    Lumbra::SideScrollingCamera camera;
    OIS::MouseState mouse;
    std::unique_ptr<GestureCapture> capture;
    Lumbra::Character* hero = nullptr; // owned by the level
    // World x of block B, set by play and 0 until then.
    double centre = 0;
};

TEST_F(GestureCaptureTest, GestureFilesTrainWhatTheyCanAndNameWhatTheyCannot)
{
    struct Case {
        const char* what;
        std::string file;
        std::size_t trained;
        std::string says;
    };
    const std::string ok = "<example><p x='0' y='0'/><p x='9' y='0'/></example>";
    const auto one = [&](const std::string& attributes, const std::string& body) {
        return "<gestures><g " + attributes + ">" + body + "</g></gestures>";
    };
    const Case cases[] = {
        {"two gestures of one name both train; the later costs count",
         "<gestures><g name='a' mana='-1' health='0'>" + ok +
             "</g><g name='a' mana='-10.7' health='2'>" + ok + "</g></gestures>",
         2, "Gesture from gestures/x.xml loaded."},
        {"no gestures element", "<other/>", 0, "no \"gestures\" element"},
        {"a gesture without mana", one("name='a' health='0'", ok), 0,
         "gesture 1 (line 1) lacks \"mana\"; skipped"},
        {"a gesture without a name", one("mana='1' health='0'", ok), 0,
         "gesture 1 (line 1) lacks \"name\""},
        {"a point without y",
         one("name='a' mana='0' health='0'", "<e><p x='1'/><p x='2' y='2'/></e>"), 1,
         "a point of \"a\" (line 1) lacks \"y\""},
        {"a cost that is no number", one("name='a' mana='lots' health='0'", ok), 0,
         "has mana \"lots\", not a number"},
        {"a cost past any int", one("name='a' mana='-1e300' health='0'", ok), 0,
         "has mana \"-1e300\""},
        {"a point far off the screen",
         one("name='a' mana='0' health='0'", "<e><p x='1e308' y='0'/><p x='2' y='2'/></e>"), 1,
         "has x \"1e308\""},
        {"a point at nan", one("name='a' mana='0' health='0'", "<e><p x='nan' y='0'/></e>"), 0,
         "has x \"nan\""},
        {"an example with no points", one("name='a' mana='0' health='0'", "<e/>" + ok), 1,
         "an example of \"a\" (line 1) has no points"},
        {"a gesture with no examples", one("name='a' mana='0' health='0'", ""), 0,
         "gesture \"a\" (line 1) has no example"},
        {"not XML", "<gestures><g", 0, "Gesture from gestures/x.xml not loaded. Line 1, column"},
        {"empty", "", 0, "Gesture from gestures/x.xml not loaded. Line 0, column 0: "},
    };
    for (const Case& c : cases) {
        // Empties the directory so that the case's file is the one file the new capture finds.
        std::filesystem::remove_all("gestures");
        writeGestures(c.file, "x.xml");
        const std::string said = made();
        EXPECT_EQ(capture->getTrainedCount(), c.trained) << c.what;
        EXPECT_THAT(said, HasSubstr(c.says)) << c.what;
        // Costs are kept by name, so the first case trains two gestures yet has one entry. A file
        // from which nothing was trained must leave no cost behind.
        EXPECT_EQ(capture->getManaCosts().size(), c.trained ? 1u : 0u) << c.what;
    }
    // The last good file's costs, truncated toward zero.
    std::filesystem::remove_all("gestures");
    // The loop ended on an empty file, so the first case is written and read once more. Its second
    // gesture "a" has the later costs, -10.7 and 2; rounding would turn the mana into -11,
    // truncation gives -10.
    writeGestures(cases[0].file, "x.xml");
    made();
    EXPECT_EQ(capture->getManaCosts().at("a"), -10);
    EXPECT_EQ(capture->getHealthCosts().at("a"), 2);
}

TEST_F(GestureCaptureTest, OnlyRightButtonStrokesOfSixPointsOrMoreAreRecognized)
{
    play();
    struct Case {
        const char* what;
        Stroke stroke;
        OIS::MouseButtonID button;
        bool pauseMidway;
        std::string says;
    };
    // down(3) has 2 * 2 + 1 = 5 points. The stroke of six is written out by hand because the
    // helper gives odd counts for three corners.
    const Case cases[] = {
        {"a click", Stroke{{cx(), cy()}}, OIS::MB_Right, false, "Gesture not Recognized.\n"},
        {"five points", down(3), OIS::MB_Right, false, "Gesture not Recognized.\n"},
        {"six points",
         Stroke{{cx(-30), cy(-30)},
                {cx(-30), cy(-10)},
                {cx(-30), cy(10)},
                {cx(-30), cy(30)},
                {cx(0), cy(30)},
                {cx(30), cy(30)}},
         OIS::MB_Right, false, "Gesture Recognized: health.\n"},
        {"the left button", down(12), OIS::MB_Left, false, ""},
        {"the middle button", down(12), OIS::MB_Middle, false, ""},
        {"the menu opened midway", down(12), OIS::MB_Right, true, ""},
    };
    for (const Case& c : cases) {
        const std::string said = draw(c.stroke, c.button, [&] {
            // A pause during the stroke has to discard it: the release that follows prints nothing
            // at all, not even that the gesture was not recognized.
            if (c.pauseMidway)
                capture->setPaused(true);
        });
        // Lifts the pause again, or the cases after it would start with a paused capture.
        capture->setPaused(false);
        EXPECT_EQ(said, c.says) << c.what;
        EXPECT_FALSE(capture->isDrawing()) << c.what;
        if (c.button == OIS::MB_Right) {
            EXPECT_EQ(capture->getTrailNode()->getPosition(), Ogre::Vector3::ZERO) << c.what;
        }
    }
}

TEST_F(GestureCaptureTest, TheWindowsCentreIsThePointTheCameraLooksAt)
{
    play();
    // The middle pixel looks along the camera's axis, so the point must have the x and y at which
    // play put the camera.
    const GestureCapture::WorldPoint w = capture->screenToWorld(Strova::Point2D(cx(), cy()));
    EXPECT_TRUE(w.hit);
    EXPECT_NEAR(w.x, centre, 2);
    EXPECT_NEAR(w.y, 500, 2);
    // Below the picking plane's lower edge nothing is hit, which is not the point (0, 0).
    stage->getCamera()->getParentSceneNode()->setPosition(Ogre::Real(centre), -400, 2000);
    EXPECT_FALSE(capture->screenToWorld(Strova::Point2D(cx(), cy())).hit);
}

TEST_F(GestureCaptureTest, PlatformsAndBoxesAreNamedByTheCounterAndCostTheirMana)
{
    Lumbra::Character* p = play();
    // The block spell makes a solidBoxPop, so the kind is made known to the script layer and to
    // the object list before anything is drawn.
    writeObject("solidBoxPop", boxKind);
    lua(boxKind);
    objects().addGameObjectName("solidBoxPop");
    nameGestures("platform", "block");
    const std::string id = block('B')->getID();
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(draw(right()), "Gesture Recognized: platform.\n");
    const std::string dropped = draw(down());
    EXPECT_THAT(dropped, HasSubstr("Gesture Recognized: block.\ngedropt met blockcoordinaten: ("));
    auto* first = level->getBlockAt(int(centre));
    ASSERT_NE(first, nullptr);
    std::vector<std::string> ids;
    for (Lumbra::GameObject* o : first->getObjects())
        if (o->getID().find("platform") != std::string::npos)
            ids.push_back(o->getID());
    // Named by the counter, after the block's identifier.
    ASSERT_EQ(ids.size(), 2u);
    // The endings run 00, 11 and, for the box, 22 over the three casts: platforms and boxes draw
    // on one counter.
    EXPECT_THAT(ids[0], HasSubstr("platform00"));
    EXPECT_THAT(ids[1], HasSubstr("platform11"));
    EXPECT_DOUBLE_EQ(p->getMana(), 100 - 10 - 10 - 5) << "-10.7 counts as -10";
    std::vector<std::string> boxes;
    for (Lumbra::GameObject* o : first->getObjects())
        if (o->getID().find("box") != std::string::npos)
            boxes.push_back(o->getID());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_THAT(boxes[0], HasSubstr("box22"));
    // Where the stroke started, plus the platform's offset.
    Lumbra::GameObject* platform = nullptr;
    for (Lumbra::GameObject* o : first->getObjects())
        if (o->getID().find("platform11") != std::string::npos)
            platform = o;
    ASSERT_NE(platform, nullptr);
    const GestureCapture::WorldPoint start =
        capture->screenToWorld(Strova::Point2D(cx(-30), cy(-30)));
    // An object's position is relative to its block, so the block's x is taken off the world
    // point, and its height of 100 below. What remains is the platform's offset from the start of
    // the stroke: 110 to the right and 30 down.
    EXPECT_NEAR(platform->getPosition().x, start.x - centre + 110, 2);
    EXPECT_NEAR(platform->getPosition().y, start.y - 100 - 30, 2) << "the block stands at y 100";
}

TEST_F(GestureCaptureTest, CostsAreCheckedFirstAndGainsStopAtTheMaximum)
{
    Lumbra::Character* p = play();
    struct Case {
        const char* what;
        double health, mana;
        double healthAfter, manaAfter;
        bool error;
    };
    // "health" costs 5 mana and heals 30.
    const Case cases[] = {
        {"a heal that fits", 50, 50, 80, 45, false},
        {"a heal past the maximum stops there", 90, 50, 100, 45, false},
        {"not enough mana: nothing at all", 50, 4, 50, 4, true},
    };
    for (const Case& c : cases) {
        // changeHealth and changeMana add a difference, so the gap to the wanted value is passed.
        // The second case starts with 80 health left from the first and adds 10 to reach 90;
        // healing 30 would then give 120 and stops at 100.
        p->changeHealth(c.health - p->getHealth());
        p->changeMana(c.mana - p->getMana());
        // The stroke is recognized and reported even when the mana does not cover the cost. With 4
        // mana against a cost of 5, the unchanged health and mana show that nothing was cast.
        EXPECT_EQ(draw(down()), "Gesture Recognized: health.\n") << c.what;
        EXPECT_DOUBLE_EQ(p->getHealth(), c.healthAfter) << c.what;
        EXPECT_DOUBLE_EQ(p->getMana(), c.manaAfter) << c.what;
    }
}

// The configuration picks the recognizer; a name it does not know is said and the default kept.
// Every choice tells the two test gestures apart.
TEST_F(GestureCaptureTest, TheConfigurationChoosesTheAlgorithm)
{
    play();
    // Names that cast nothing: every capture here serves the same level.
    nameGestures("right", "down");
    struct Case {
        const char* name;
        Strova::Recognizer::ALGORITHM kind;
        bool complains;
    };
    // Names are compared with their case. The two unknown names follow ONE_DOLLAR on purpose for
    // the check: getting TAVEL there shows that the default is used and not the choice made
    // before.
    const Case cases[] = {
        {"PROCRUSTES", Strova::Recognizer::PROCRUSTES, false},
        {"ONE_DOLLAR", Strova::Recognizer::ONE_DOLLAR, false},
        {"procrustes", Strova::Recognizer::TAVEL, true},
        {"RUBINE", Strova::Recognizer::TAVEL, true},
        {"TAVEL", Strova::Recognizer::TAVEL, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to come before made, since the algorithm is chosen while the capture is made.
        lua(std::string("getConfig():define('GESTURE_ALGORITHM', '") + c.name + "')");
        const std::string said = made();
        EXPECT_EQ(capture->getAlgorithm(), c.kind);
        // The recognizer is a single shared instance, so the choice must have reached it and not
        // just the capture's own record.
        EXPECT_EQ(Strova::Recognizer::getInstance().getAlgorithm(), c.kind);
        EXPECT_EQ(said.find("unknown GESTURE_ALGORITHM \"" + std::string(c.name) + "\"") !=
                      std::string::npos,
                  c.complains)
            << said;
        EXPECT_EQ(draw(right(12)), "Gesture Recognized: right.\n");
        EXPECT_EQ(draw(down(12)), "Gesture Recognized: down.\n");
    }
}

TEST_F(GestureCaptureTest, ASecondCaptureTrainsOnceAndTakesNoNameOfTheFirst)
{
    play();
    const std::size_t trained = capture->getTrainedCount();
    made();
    EXPECT_EQ(capture->getTrainedCount(), trained);
    ASSERT_NE(capture->getTrailNode(), nullptr);
    // Node names are unique within an Ogre scene, so the new capture can have this name only
    // because the first one gave it up.
    EXPECT_EQ(capture->getTrailNode()->getName(), "MouseEmitterNode");
    // Recognition is as good as the first time: nothing was trained twice.
    EXPECT_EQ(draw(down()), "Gesture Recognized: health.\n");
    EXPECT_EQ(draw(right()), "Gesture Recognized: platform.\n");
}

TEST_F(GestureCaptureTest, APushKillsTheNearestRagdollAndAFieldPushesEveryBodyAround)
{
    Lumbra::Character* p = play();
    nameGestures("theForceRight", "forceField");
    auto* b = block('B');
    const double bx = b->getPosition().x;
    // An enemy standing 150 to the right of the block's crate, a ragdoll.
    auto* grunt = new Lumbra::Character("grunt");
    auto* look = new Lumbra::OgreRendererComponent("grunt_renderer");
    look->setMesh("enemy.mesh");
    grunt->addGOC(look);
    auto* body = new Lumbra::RagdollComponent("grunt_physics");
    body->setCapsuleOffset(-115);
    grunt->addGOC(body);
    // Relative to the block the enemy is attached to next, so in the world it stands at bx - 150,
    // the x used for the strokes below.
    grunt->changePosition(-150, 0, 0);
    Lumbra::OgreLevelBlock::attachObject(b, grunt);
    // Thirty steps of a sixtieth make half a second of physics before the first stroke.
    for (int i = 0; i < 30; ++i)
        physics->simulate(1.0 / 60.0);
    int deaths = 0;
    struct Count {
        int& n;
        void hear(Lumbra::Event*) { ++n; }
    } count{deaths};
    grunt->addEventListener(Lumbra::CharacterChangedEvent::DEATH, &count, &Count::hear);
    const Ogre::Vector3 at(Ogre::Real(bx - 150), 200, 0);

    // Nothing within 200 of where the stroke starts: no push, no cost.
    EXPECT_EQ(draw(rightDownFrom(at + Ogre::Vector3(450, 0, 0))),
              "Gesture Recognized: theForceRight.\n");
    EXPECT_EQ(deaths, 0);
    EXPECT_DOUBLE_EQ(p->getMana(), 100);

    EXPECT_EQ(draw(rightDownFrom(at)), "Gesture Recognized: theForceRight.\n");
    EXPECT_EQ(deaths, 1);
    EXPECT_GT(body->getActor()->getLinearVelocity().x, 500) << "pushed to the right";
    // A single charge of 10, from the file's -10.7: the stroke before it found no one to push and
    // was free.
    EXPECT_DOUBLE_EQ(p->getMana(), 90);

    // The field around the crate at -300 pushes it away from where it is cast (from its
    // right, so to the left) and the enemy, right of it, to the right.
    Lumbra::GameObject* crate = nullptr;
    for (Lumbra::GameObject* o : b->getObjects())
        if (o->getID().find("c1_") != std::string::npos)
            crate = o;
    ASSERT_NE(crate, nullptr);
    // getComponent returns the base type. The cast gives null if the crate's physics component is
    // of another class, and the check below stops the test before it is used.
    auto* box = dynamic_cast<Lumbra::PhysicsComponent*>(
        crate->getComponent(Lumbra::ComponentFamily::PHYSICS));
    ASSERT_NE(box, nullptr);
    // Lies between the crate at -300 and the enemy at -150, so the field has to push the two in
    // opposite directions.
    const Ogre::Vector3 between(Ogre::Real(bx - 250), 200, 0);
    EXPECT_EQ(draw(path({{pixelOf(between).first, pixelOf(between).second},
                         {pixelOf(between).first, pixelOf(between).second + 20},
                         {pixelOf(between).first + 20, pixelOf(between).second + 20}},
                        6)),
              "Gesture Recognized: forceField.\n");
    EXPECT_LT(box->getActor()->getLinearVelocity().x, -100);
    // The count goes from 1 to 2 with a single enemy: the push made it raise DEATH before, and the
    // field makes it do so again.
    EXPECT_EQ(deaths, 2) << "a ragdoll in the field dies";
    // The stroke starts on a whole pixel, so the spot can be off by up to a pixel's width in world
    // units, and the tolerance has to be wider than that.
    EXPECT_NEAR(capture->getBlastNode()->getPosition().x, bx - 250, 20) << "a pixel is 14 units";
    EXPECT_DOUBLE_EQ(p->getMana(), 85);
}

// The game's gesture file and spell files agree: every gesture is a spell at the same costs.
TEST_F(GestureCaptureTest, EveryGameGestureIsASpellFileAtTheSameCosts)
{
    // Throws out the test's own files from SetUp, so that the directories copied next hold the
    // game's files alone.
    std::filesystem::remove_all("gestures");
    std::filesystem::remove_all("spells");
    std::filesystem::copy(std::string(TARVOK_RUN_DIR) + "/gestures/", "gestures");
    std::filesystem::copy(std::string(TARVOK_RUN_DIR) + "/spells/", "spells");
    const std::string said = made();
    EXPECT_EQ(said.find("Spell not loaded"), std::string::npos) << said;
    // Equal counts here, together with the loop finding a spell for each gesture, also rule out a
    // spell that has no gesture.
    EXPECT_EQ(capture->getSpells().size(), 7u);
    EXPECT_EQ(capture->getManaCosts().size(), 7u);
    for (const auto& [name, mana] : capture->getManaCosts()) {
        const Lumbra::SpellBook::Spell* spell = capture->getSpells().find(name);
        ASSERT_NE(spell, nullptr) << name;
        EXPECT_EQ(spell->mana, mana) << name;
        EXPECT_EQ(spell->health, capture->getHealthCosts().at(name)) << name;
    }
}

// A designer's eighth spell: a gesture in a gesture file and one spell file, no code.
TEST_F(GestureCaptureTest, AnEighthSpellIsAGestureAndASpellFile)
{
    Lumbra::Character* p = play();
    nameGestures("manaSurge", "health");
    // Written after nameGestures, which empties the spells directory. The capture made there did
    // not see this file, so another one is made below.
    run.write(
        "spells/manaSurge.lua",
        "-- Trades health for mana and leaves a platform where the stroke ended.\n"
        "return {\n"
        "    name = 'manaSurge', mana = 0, health = -20,\n"
        "    cast = function(cast)\n"
        "        cast:player():changeMana(35)\n"
        "        local o = cast:makeInBlockUnder('platform', 'surge', cast:strokeEnd(), 0, 0)\n"
        "        cast:say('surge ' .. o:getID())\n"
        "        return true\n"
        "    end,\n"
        "}\n");
    made();
    p->changeMana(50 - p->getMana());
    EXPECT_THAT(draw(right()), HasSubstr("Gesture Recognized: manaSurge.\nsurge "));
    // 50 plus the 35 from the cast. The gesture file still gives -10.7 for this stroke, so the
    // result shows that the costs charged are those of the spell file, 0 mana and 20 health.
    EXPECT_DOUBLE_EQ(p->getMana(), 85);
    EXPECT_DOUBLE_EQ(p->getHealth(), 80);
    // From here on the variable hides the fixture's made function.
    int made = 0;
    for (Lumbra::GameObject* o : level->getBlockAt(int(centre))->getObjects())
        made += o->getID().find("surge00") != std::string::npos;
    EXPECT_EQ(made, 1);
    EXPECT_EQ(capture->getObjectCounter(), 1);
}

// A spell file that cannot be a spell is one line naming it; the other spells still cast, and a
// spell that fails while cast charges nothing.
TEST_F(GestureCaptureTest, ABrokenSpellFileIsOneLineAndTheOthersStillCast)
{
    Lumbra::Character* p = play();
    struct Case {
        const char* what;
        std::string file;
        std::string says;
    };
    // In the last case the hex escape ends before the L, which is no hex digit. The text is thus
    // the escape character followed by Lua, the mark with which compiled Lua chunks begin.
    const Case cases[] = {
        {"not Lua", "return { name = 'platform',", "spells/platform.lua:"},
        {"an error while read", "error('no mana today')", "no mana today"},
        {"no table", "return 7", "gives back no table"},
        {"no cast", "return { name = 'platform', mana = -1, health = 0 }", "\"cast\" function"},
        {"no costs", "return { name = 'platform', cast = function() return true end }",
         "\"mana\" and \"health\" number"},
        {"precompiled", "\x1bLua", "precompiled Lua is not loaded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        run.write("spells/platform.lua", c.file);
        const std::string said = made();
        EXPECT_EQ(linesWith(said, "spells/platform.lua"), 1) << said;
        EXPECT_THAT(said, HasSubstr(c.says));
        // The broken file also takes the place of the working platform spell, which must not live
        // on from the capture before.
        EXPECT_EQ(capture->getSpells().find("platform"), nullptr);
        // Health is put back to 50 for each case, mana is not: six heals at 5 mana take 30 of the
        // 100, so none of them fails for lack of mana.
        p->changeHealth(50 - p->getHealth());
        EXPECT_EQ(draw(down()), "Gesture Recognized: health.\n");
        EXPECT_DOUBLE_EQ(p->getHealth(), 80) << "the health spell still heals";
    }
    // This file loads without complaint. Its error comes while it is cast, when kill is given nil,
    // so it is reported by draw and not by made.
    run.write("spells/platform.lua",
              "return { name = 'platform', mana = -10, health = 0,\n"
              "  cast = function(cast) cast:kill(nil) return true end }\n");
    made();
    // About 70 is left after the six heals, well above the cost of 10. An unchanged value
    // therefore comes from the failed cast and not from too little mana.
    const double mana = p->getMana();
    const std::string said = draw(right());
    EXPECT_THAT(said, HasSubstr("Gesture Recognized: platform.\n"));
    EXPECT_EQ(linesWith(said, "spells/platform.lua"), 1) << said;
    EXPECT_THAT(said, HasSubstr("a game object is needed here, not nil"));
    EXPECT_DOUBLE_EQ(p->getMana(), mana) << "a failed spell costs nothing";
}

} // namespace
