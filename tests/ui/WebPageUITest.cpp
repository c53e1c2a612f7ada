// The game's side of the pages: callbacks, the flow they drive, input and the HUD, over a
// recording HTML engine.
#include "app/Current.h"
#include "app/GameSession.h"
#include "app/SystemControlFrameListener.h"
#include "control/ControllerManager.h"
#include "control/OISControllerManagerImp.h"
#include "core/Character.h"
#include "core/CharacterChangedEvent.h"
#include "core/ComponentFamily.h"
#include "core/GameObjectCollection.h"
#include "core/LevelEvent.h"
#include "core/NetworkEvent.h"
#include "gestures/GestureCapture.h"
#include "level/OgreLevel.h"
#include "network/NetworkManager.h"
#include "network/ReplicatingNetworkComponent.h"
#include "tests/support/LevelRun.h"
#include "tests/ui/FakeWebCore.h"
#include "tests/ui/UiStage.h"
#include "ui/GamePages.h"
#include "ui/WebPageUI.h"

#include <OGRE/OgreHardwarePixelBuffer.h>
#include <OGRE/OgreMaterialManager.h>
#include <OGRE/OgrePass.h>
#include <OGRE/OgreRenderWindow.h>
#include <OGRE/OgreTechnique.h>
#include <OGRE/OgreTextureManager.h>
#include <OGRE/OgreViewport.h>

#include <OIS.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using LumbraTest::FakeWebCore;
using LumbraTest::FakeWebView;
using LumbraTest::RecordingNetwork;
using LumbraTest::UiStage;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

// Each test gets a fresh stage with its own pages, flow and recorders. Tests that need several
// clean starts replace the stage themselves.
class WebPageUITest : public testing::Test {
protected:
    void SetUp() override
    {
        // A skip in SetUp also skips the test body, so the tests can use stage without checking it
        // for null.
        if (!LumbraTest::RenderStage::haveDisplay())
            GTEST_SKIP() << "needs an X display (the test scripts run this under Xvfb)";
        stage = std::make_unique<UiStage>();
    }
    std::unique_ptr<UiStage> stage;
};

TEST_F(WebPageUITest, StartsOnTheStartMenuWithEveryPageAndItsCallbacks)
{
    UiStage& s = *stage;
    EXPECT_EQ(s.ui->getCurrentViewName(), "start");
    // The trailing slash matters wherever page names are simply appended to the directory.
    EXPECT_EQ(s.core->baseDirectory.back(), '/');
    EXPECT_NE(s.core->baseDirectory.find("/html/"), std::string::npos) << s.core->baseDirectory;
    EXPECT_EQ(s.core->notFoundPage, "error/404response.html");
    // "empty" plus thirteen pages, each first on the empty page, zoomed out one step.
    ASSERT_EQ(s.core->views.size(), 14u);
    // Every page starts on the empty page and then loads its own. For "empty" the two are the
    // same, which is why its log shows the same load twice.
    EXPECT_THAT(s.view("empty").scripts,
                ElementsAre("load error/empty.html", "load error/empty.html"));
    EXPECT_THAT(s.view("game").scripts, ElementsAre("load error/empty.html", "load game.html"));
    EXPECT_THAT(s.view("game").input, ElementsAre("zoomOut"));
    EXPECT_THAT(s.view("startSinglePlayer").callbacks, ElementsAre("startLevel", "single_back"));
    EXPECT_EQ(s.view("levelEditor").callbacks.size(), 14u);
    // Only the page on screen paints.
    EXPECT_TRUE(s.view("start").visible);
    EXPECT_FALSE(s.view("game").visible);
    // Changing the page must hide the old one as well as show the new one; both sides are checked
    // because either could fail alone.
    s.call("begin_options");
    EXPECT_FALSE(s.view("start").visible);
    EXPECT_TRUE(s.view("startOptions").visible);
}

// A row of callbacks and the page that must be on screen after the last of them. Pages passed on
// the way are not checked.
struct FlowCase {
    std::vector<std::string> callbacks; // with one argument after a ':'
    std::string shown;
};

TEST_F(WebPageUITest, CallbacksMoveBetweenPages)
{
    // Rows that end where they began, such as begin_options with editor_back, check the way back.
    // startLevel with a name ends on "wait" because the level is only pending: no frame is run
    // here in which it could be built.
    const FlowCase cases[] = {
        {{"begin_options"}, "startOptions"},
        {{"begin_options", "editor_back"}, "start"},
        {{"begin_editor"}, "menuEditor"},
        {{"begin_editor", "begin_entityEditor"}, "entityEditor"},
        {{"begin_editor", "begin_entityEditor", "entityEditor_back"}, "menuEditor"},
        {{"begin_editor", "begin_levelEditor", "open_backToEditor"}, "menuEditor"},
        {{"begin_singlePlayer", "single_back"}, "start"},
        {{"menu_startServer", "multiplayer_back"}, "start"},
        {{"menu_joinServer", "joinmultiplayer_back"}, "start"},
        {{"menu_openStart"}, "startBack"},
        {{"menu_openStart", "begin_backToGame"}, "game"},
        {{"menu_closeEditor"}, "game"},
        {{"menuAfterGameOver"}, "start"},
        // Names without an action, unknown names and a start without its level change nothing.
        {{"begin_saveGame", "begin_loadGame", "menu_openEditor", "joinServer", "nosuch"}, "start"},
        {{"startLevel"}, "start"},
        {{"startLevel:tutorial"}, "wait"},
    };
    for (const FlowCase& c : cases) {
        // The old stage is destroyed before the new one is made. Assigning directly would build
        // the second while the first still lives, and the game's singletons allow one at a time.
        stage.reset();
        stage = std::make_unique<UiStage>();
        std::string trace;
        for (const std::string& step : c.callbacks) {
            // Splits at the first colon: "startLevel:tutorial" calls startLevel with the argument
            // "tutorial". A step without a colon is called with no arguments.
            const auto colon = step.find(':');
            if (colon == std::string::npos)
                stage->call(step);
            else
                stage->call(step.substr(0, colon), {step.substr(colon + 1)});
            trace += step + " ";
        }
        EXPECT_EQ(stage->ui->getCurrentViewName(), c.shown) << trace;
    }
}

TEST_F(WebPageUITest, LevelListsComeFromTheLevelFolderEachTime)
{
    UiStage& s = *stage;
    // Drops the loads logged while the stage was built, so the exact list below holds just what
    // the visits cause.
    s.clearLogs();
    s.call("begin_singlePlayer");
    s.call("single_back");
    s.call("begin_singlePlayer");
    // Two visits give two complete lists, each naming the level in a property before addLevel()
    // reads it. The levels come in alphabetical order.
    EXPECT_THAT(s.view("startSinglePlayer").scripts,
                ElementsAre("property level=level1", "addLevel()", "property level=thornpass",
                            "addLevel()", "property level=tutorial", "addLevel()",
                            "property level=level1", "addLevel()", "property level=thornpass",
                            "addLevel()", "property level=tutorial", "addLevel()"));

    // The host lobby starts its server and fills its list the first time only; the join lobby
    // searches each time.
    s.call("menu_startServer");
    s.call("menu_startServer");
    s.call("menu_joinServer");
    s.call("menu_joinServer");
    // Each lobby is opened twice, but the server is started once while the search runs both times.
    EXPECT_THAT(s.network->calls, ElementsAre("startServer", "searchServers", "searchServers"));
    // Three calls are one list of the three levels; filling it again on the second visit would
    // make six.
    EXPECT_EQ(std::count(s.view("startCreateMultiPlayer").scripts.begin(),
                         s.view("startCreateMultiPlayer").scripts.end(), "addLevel()"),
              3);
    EXPECT_TRUE(s.flow->isHostLobbyPrepared());
}

TEST_F(WebPageUITest, ReadyStatesEnableTheStartOnlyWhenBothAreReady)
{
    UiStage& s = *stage;
    s.call("menu_startServer");
    Lumbra::NetworkManager& net = *s.network;
    // Searches backwards for the newest of the two start scripts, since other scripts are logged
    // between them.
    auto lastStart = [&] {
        const auto& scripts = s.view("startCreateMultiPlayer").scripts;
        for (auto it = scripts.rbegin(); it != scripts.rend(); ++it)
            if (*it == "enableStart();" || *it == "disableStart();")
                return *it;
        // Spelled as std::string so that both returns have the same type, which a lambda with a
        // deduced return type requires. It is reached when neither script has been sent.
        return std::string();
    };
    // Only this side is ready, so the start stays off. The remote side's READY then turns it on
    // and its UNREADY turns it off again, while this side stays ready throughout.
    s.call("multiplayer_ready", {"level1"});
    EXPECT_EQ(lastStart(), "disableStart();");
    Lumbra::NetworkEvent ready(Lumbra::NetworkEvent::READY);
    net.raise(&ready, true);
    EXPECT_EQ(lastStart(), "enableStart();");
    Lumbra::NetworkEvent unready(Lumbra::NetworkEvent::UNREADY);
    net.raise(&unready, true);
    EXPECT_EQ(lastStart(), "disableStart();");
    // Only this side's own readiness goes out; the events that came in from the other side must
    // not be echoed back.
    EXPECT_THAT(s.network->calls, ElementsAre("startServer", "ready"));
    // Without network play a start does not begin a game.
    s.call("multiplayer_start");
    EXPECT_FALSE(s.flow->getSession()->isRunning());
}

// Either side of a two-player game: both players stay, this side's own one is played and the
// other is only moved by the network.
TEST_F(WebPageUITest, ATwoPlayerGameKeepsBothPlayersAndPlaysTheOwnOne)
{
    using Role = Lumbra::GameSession::Role;
    // What differs between the two sides. The same checks run for both, so the expectations that
    // depend on the side are kept here.
    struct Side {
        const char* name;
        Role role;
        bool ownIsFirst;
        std::vector<std::string> networkCalls;
        int counter; // where the names of the spells' objects start
    };
    // The host tells the other side to start the level before it attaches its players; the joiner
    // was told and so only attaches. Their spell objects are numbered from different starts, 6000
    // and 0, so that the names do not begin alike.
    const Side sides[] = {
        {"host", Role::HOST, true, {"start level1", "attach"}, 6000},
        {"joiner", Role::JOINER, false, {"attach"}, 0},
    };
    for (const Side& side : sides) {
        SCOPED_TRACE(side.name);
        stage.reset();
        stage = std::make_unique<UiStage>();
        UiStage& s = *stage;
        s.startTwoPlayer(side.role);
        EXPECT_EQ(s.network->calls, side.networkCalls);
        EXPECT_EQ(s.ui->getCurrentViewName(), "game");
        EXPECT_TRUE(s.flow->getSession()->isTwoPlayer());
        // The global flag has to agree with the session, since code without access to the session
        // can read only this one.
        EXPECT_TRUE(Lumbra::Current::getSingleton().multiplayer);
        // The network chat, not the local log.
        const auto& game = s.view("game").scripts;
        EXPECT_THAT(game, Contains("enableChat()"));
        EXPECT_THAT(game, Not(Contains("disableChat()")));

        Lumbra::OgreLevel& level = *s.flow->getSession()->getLevel();
        Lumbra::GameObject* first = level.getPlayerObject1();
        Lumbra::GameObject* second = level.getPlayerObject2();
        // Both must exist before the choice below, because the pointers are dereferenced further
        // down.
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        // The host plays the first player and the joiner the second. From here on the checks speak
        // of own and other and are the same for both sides.
        Lumbra::GameObject* own = side.ownIsFirst ? first : second;
        Lumbra::GameObject* other = side.ownIsFirst ? second : first;
        EXPECT_EQ(level.getActivePlayer(), own);
        EXPECT_EQ(level.getOtherPlayer(), other);
        for (Lumbra::GameObject* player : {own, other}) {
            // The cast gives null both when the component is missing and when it is of another
            // type, so one assertion covers both.
            auto* component = dynamic_cast<Lumbra::ReplicatingNetworkComponent*>(
                player->getComponent(Lumbra::ComponentFamily::NETWORK));
            ASSERT_NE(component, nullptr) << player->getID();
            EXPECT_EQ(component->getID(), player->getID() + "networkComponent");
            EXPECT_TRUE(component->isBlockRelative());
        }
        // Keys and physics belong to the own player alone. On the other one they would move it
        // here too, against the positions that arrive from the network.
        EXPECT_NE(own->getComponent(Lumbra::ComponentFamily::KEYBOARD_CONTROLLER), nullptr);
        EXPECT_NE(own->getComponent(Lumbra::ComponentFamily::PHYSICS), nullptr);
        EXPECT_EQ(other->getComponent(Lumbra::ComponentFamily::KEYBOARD_CONTROLLER), nullptr);
        EXPECT_EQ(other->getComponent(Lumbra::ComponentFamily::PHYSICS), nullptr);
        ASSERT_NE(s.flow->getCapture(), nullptr);
        EXPECT_EQ(s.flow->getCapture()->getObjectCounter(), side.counter);

        // A single-player game afterwards is alone again.
        s.clearLogs();
        // Started on the same stage on purpose: the second player, the global flag and the network
        // components of the game before must all be gone.
        s.startLevel("tutorial");
        EXPECT_FALSE(s.flow->getSession()->isTwoPlayer());
        EXPECT_FALSE(Lumbra::Current::getSingleton().multiplayer);
        EXPECT_EQ(s.flow->getSession()->getLevel()->getPlayerObject2(), nullptr);
        EXPECT_THAT(s.network->calls, Not(Contains("attach")));
    }
}

// How a two-player game ends on this side, and that nothing afterwards ends it again.
TEST_F(WebPageUITest, ATwoPlayerGameEndsOnceWithItsPage)
{
    // event picks how the game ends, sent is what this side must tell the network, and page is the
    // script that shows the ending. otherResult stays null where the page must be told nothing
    // about the other player.
    struct EndCase {
        const char* name;
        std::string event; // a network event, "death" or "won"
        std::string message;
        std::vector<std::string> sent;
        const char* page;
        const char* otherResult = nullptr; // what the page is told the other player did
    };
    // A result describes the side that sent it, so the other's WIN is a defeat here and its LOSE a
    // win. In those rows nothing is sent, as the other side already knows.
    const EndCase cases[] = {
        {"own death", "death", "", {"result LOSE"}, "onGameOver()"},
        {"level won", "won", "", {"result WIN"}, "onWon()"},
        {"the other won", Lumbra::NetworkEvent::RESULT, "WIN", {}, "onGameOver()", "WIN"},
        {"the other died", Lumbra::NetworkEvent::RESULT, "LOSE", {}, "onWon()", "LOSE"},
        {"the other left", Lumbra::NetworkEvent::PLAYER_LEFT, "127.0.0.1", {}, "onPlayerLeft()"},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        stage.reset();
        stage = std::make_unique<UiStage>();
        UiStage& s = *stage;
        s.startTwoPlayer(Lumbra::GameSession::Role::JOINER);
        s.clearLogs();
        Lumbra::Character& player = *s.player();
        if (c.event == "death") {
            // More blows than the three lives need. The surplus ones hit a player who has already
            // lost and must not end the game a second time.
            for (int i = 0; i < 5; ++i)
                player.changeHealth(-1000);
        } else if (c.event == "won") {
            Lumbra::LevelEvent won(Lumbra::LevelEvent::ON_WON);
            s.flow->getSession()->getLevel()->raise(&won, true);
        } else {
            s.raise(c.event, c.message);
        }
        // Compares the whole list, so a result sent twice or an answer to the other side's result
        // fails here.
        EXPECT_EQ(s.network->calls, c.sent);
        const auto& game = s.view("game").scripts;
        EXPECT_EQ(std::count(game.begin(), game.end(), c.page), 1);
        // rfind from position 0 matches only at the start of the text, which makes it a test for
        // the prefix.
        const auto told = std::find_if(game.begin(), game.end(), [](const std::string& script) {
            return script.rfind("otherPlayerResult", 0) == 0;
        });
        if (c.otherResult) {
            ASSERT_NE(told, game.end());
            EXPECT_EQ(*told,
                      std::string("otherPlayerResult(result); [result=") + c.otherResult + "]");
            // The defeat panel's cleared lives are written back: this side lost none.
            EXPECT_EQ(game.back(), "window.frames['frameHealth'].changeLives(3);");
        } else {
            EXPECT_EQ(told, game.end());
        }

        // Later deaths and wins on this side send and show nothing more.
        s.clearLogs();
        Lumbra::LevelEvent won(Lumbra::LevelEvent::ON_WON);
        s.flow->getSession()->getLevel()->raise(&won, true);
        for (int i = 0; i < 5; ++i)
            player.changeHealth(-1000);
        EXPECT_THAT(s.network->calls, IsEmpty());
        EXPECT_THAT(game, Not(Contains("onGameOver()")));
        EXPECT_THAT(game, Not(Contains("onWon()")));
        // The way back to the start menu must still work after the extra events.
        s.call("menuAfterGameOver");
        EXPECT_EQ(s.ui->getCurrentViewName(), "start");
    }
}

TEST_F(WebPageUITest, TheLobbiesTellOfFailedConnectionsAndPlayersWhoLeave)
{
    UiStage& s = *stage;
    s.call("menu_joinServer");
    s.call("joinmultiplayer_joinServer", {"127.0.0.9"});
    // Drops the first connection attempt from the log, so the later check of the network calls
    // sees the second attempt alone.
    s.clearLogs();
    // The failure leaves the player in the lobby with both ready buttons off: there is nobody to
    // be ready for.
    s.raise(Lumbra::NetworkEvent::CONNECTION_FAILED, "127.0.0.9");
    EXPECT_THAT(s.view("startJoinMultiPlayer").scripts,
                ElementsAre("connectionFailed(address); [address=127.0.0.9]", "disableReady();",
                            "disableUnready();"));
    EXPECT_EQ(s.ui->getCurrentViewName(), "startJoinMultiPlayer");
    // The player may try again.
    s.call("joinmultiplayer_joinServer", {"127.0.0.1"});
    EXPECT_THAT(s.network->calls, ElementsAre("connect 127.0.0.1"));
    // Raised by hand, as the recording network only logs the connect call.
    s.raise(Lumbra::NetworkEvent::PLAYER_JOINED, "127.0.0.1");
    EXPECT_THAT(s.view("startJoinMultiPlayer").scripts,
                Contains("connected(address); [address=127.0.0.1]"));

    // A player who leaves the host's lobby after both were ready: the start goes off and the
    // ready buttons wait for the next player.
    s.call("menu_startServer");
    s.call("multiplayer_ready", {"level1"});
    s.raise(Lumbra::NetworkEvent::READY);
    // Makes sure the start was really on. Without this, the disableStart below would prove
    // nothing.
    ASSERT_THAT(s.view("startCreateMultiPlayer").scripts, Contains("enableStart();"));
    s.clearLogs();
    s.raise(Lumbra::NetworkEvent::PLAYER_LEFT, "127.0.0.1");
    // Order and number are fixed here: the message comes first, then both ready buttons go off,
    // then the start.
    EXPECT_THAT(s.view("startCreateMultiPlayer").scripts,
                ElementsAre("playerLeft(address); [address=127.0.0.1]", "disableReady();",
                            "disableUnready();", "disableStart();"));
    // The join lobby is told as well, although the host lobby is the one on screen.
    EXPECT_THAT(s.view("startJoinMultiPlayer").scripts,
                Contains("playerLeft(address); [address=127.0.0.1]"));
    // Both flags are cleared. A leftover one would let the next player's READY alone enable the
    // start.
    EXPECT_FALSE(s.flow->isLocalReady());
    EXPECT_FALSE(s.flow->isRemoteReady());
    // No game page is changed when no game is played.
    EXPECT_THAT(s.view("game").scripts, IsEmpty());
    EXPECT_EQ(s.ui->getCurrentViewName(), "startCreateMultiPlayer");
}

// A pointer position and a raw wheel movement with what the page must receive for them, in order.
struct MouseCase {
    const char* name;
    int x, y, wheel;
    std::vector<std::string> injected;
};

TEST_F(WebPageUITest, MouseReachesThePageAsMovesClicksAndWheelSteps)
{
    UiStage& s = *stage;
    // One notch of 120 makes three steps, so a step is 40 and 39 is cut to 0. An event with wheel
    // movement injects the wheel alone: the third row moves to x 300, yet no move is listed.
    const MouseCase moves[] = {
        {"a move", 120, 45, 0, {"move 120,45"}},
        {"one notch up", 120, 45, 120, {"wheel 3"}},
        {"one notch down, moving too", 300, 45, -120, {"wheel -3"}},
        {"less than a step", 10, 10, 39, {"wheel 0"}},
    };
    for (const MouseCase& c : moves) {
        s.clearLogs();
        OIS::MouseState state;
        state.X.abs = c.x;
        state.Y.abs = c.y;
        state.Z.rel = c.wheel;
        s.ui->mouseMoved(OIS::MouseEvent(nullptr, state));
        EXPECT_EQ(s.view("start").input, c.injected) << c.name;
    }
    // The right button is not for pages; a left click lands where the pointer is, even when its
    // move has not been reported yet.
    s.clearLogs();
    OIS::MouseState state;
    state.X.abs = 120;
    state.Y.abs = 45;
    const OIS::MouseEvent e(nullptr, state);
    s.ui->mousePressed(e, OIS::MB_Right);
    s.ui->mouseReleased(e, OIS::MB_Right);
    s.ui->mousePressed(e, OIS::MB_Left);
    s.ui->mouseReleased(e, OIS::MB_Left);
    // No move is injected, because the page's last known position is still 120, 45: the wheel
    // events at other positions did not change it. The right button leaves no trace in the log.
    EXPECT_THAT(s.view("start").input, ElementsAre("down 0", "up 0"));
    s.clearLogs();
    state.X.abs = 500;
    state.Y.abs = 289;
    const OIS::MouseEvent moved(nullptr, state);
    s.ui->mousePressed(moved, OIS::MB_Left);
    s.ui->mouseReleased(moved, OIS::MB_Left);
    // The page last saw 120, 45, so the press brings the pointer over first. The release is at the
    // same place and needs no second move.
    EXPECT_THAT(s.view("start").input, ElementsAre("move 500,289", "down 0", "up 0"));
}

TEST_F(WebPageUITest, KeysReachThePageEvenWhileTheGameIsDeniedThem)
{
    UiStage& s = *stage;
    s.startLevel("tutorial");
    s.clearLogs();
    Lumbra::OISControllerManagerImp& keys = *s.controllers;
    // The release carries 0 as text. Both halves are sent because the game reacts to some keys
    // when they are let go.
    auto press = [&](OIS::KeyCode code, unsigned int text) {
        keys.keyPressed(OIS::KeyEvent(nullptr, code, text));
        keys.keyReleased(OIS::KeyEvent(nullptr, code, 0));
    };

    // Y opens the chat and holds the keys back from the game; typing still reaches the page.
    press(OIS::KC_Y, 'y');
    // The game is cut off from the keys by this flag; the page gets its events by a separate path,
    // which the next key press checks.
    EXPECT_TRUE(keys.isKeyboardBlocked());
    // Sending is enabled and the field focused before the field is told of the Y.
    EXPECT_THAT(s.view("game").scripts,
                ElementsAre("enableSend()", "window.frames['frameChatMessage'].setFocus();",
                            "window.frames['frameChatMessage'].yPressed();"));
    press(OIS::KC_H, 'h');
    // 35 is the OIS code of the H key.
    EXPECT_THAT(s.view("game").input, Contains("keydown 35 h"));
    // A second Y while typing is a "y" for the field, not another opening.
    s.view("game").scripts.clear();
    press(OIS::KC_Y, 'y');
    EXPECT_THAT(s.view("game").scripts, IsEmpty());

    // Escape leaves the chat unsent and gives the keys back.
    press(OIS::KC_ESCAPE, 27);
    // Giving the keys back and leaving the typing state must go together. If one stayed, the game
    // would ignore its keys or the next Y would not open the chat.
    EXPECT_FALSE(keys.isKeyboardBlocked());
    EXPECT_FALSE(s.ui->isTyping());
    EXPECT_THAT(s.view("game").scripts, Contains("disableSend()"));

    // With a text field focused Y is only a letter.
    s.view("game").scripts.clear();
    // Set on the fake view by hand, which stands for a field that the player clicked without
    // opening the chat by key.
    s.view("game").textFocus = true;
    press(OIS::KC_Y, 'y');
    EXPECT_FALSE(keys.isKeyboardBlocked());
    EXPECT_THAT(s.view("game").scripts, IsEmpty());
    s.view("game").textFocus = false;

    // Sending a line shows it, sends it and gives the keys back.
    s.call("isTyping");
    EXPECT_TRUE(keys.isKeyboardBlocked());
    s.call("sendChatMessage", {"it's me"});
    EXPECT_FALSE(keys.isKeyboardBlocked());
    // The complete list of network calls since the level started, so it also shows that the chat
    // left with Escape sent nothing.
    EXPECT_THAT(s.network->calls, ElementsAre("chat it's me"));
    // The apostrophe travels as a named argument beside the script and not inside its text, where
    // it would end a quoted string.
    EXPECT_THAT(s.view("game").scripts,
                Contains("window.frames['frameChat'].addChat(line) [line=it's me]"));
}

TEST_F(WebPageUITest, FunctionKeysAndTheChatKeyOutsideTheGame)
{
    UiStage& s = *stage;
    // Sends releases only, because the function keys act when they are let go.
    auto release = [&](OIS::KeyCode code) {
        s.controllers->keyReleased(OIS::KeyEvent(nullptr, code, 0));
    };
    // Y on a menu opens no chat: it would hold the keys with no field to type into.
    release(OIS::KC_Y);
    EXPECT_FALSE(s.controllers->isKeyboardBlocked());
    release(OIS::KC_F1);
    // F1 puts the empty page on screen, and F2 brings back the page that was there before.
    EXPECT_EQ(s.ui->getCurrentViewName(), "empty");
    release(OIS::KC_F2);
    EXPECT_EQ(s.ui->getCurrentViewName(), "start");
    s.clearLogs();
    release(OIS::KC_F4);
    release(OIS::KC_F5);
    // 62 and 63 are the OIS codes of F4 and F5. The page receives each release before the zoom it
    // causes.
    EXPECT_THAT(s.view("start").input, ElementsAre("keyup 62", "zoomIn", "keyup 63", "zoomOut"));
}

TEST_F(WebPageUITest, HudFollowsThePlayer)
{
    UiStage& s = *stage;
    s.startLevel("tutorial");
    EXPECT_EQ(s.ui->getCurrentViewName(), "game");
    const auto& scripts = s.view("game").scripts;
    // The scripts from before the reset depend on how the level was started, so only what follows
    // it is compared.
    const auto reset = std::find(scripts.begin(), scripts.end(), "resetGame()");
    ASSERT_NE(reset, scripts.end());
    // The reset must come first: the values written after it would otherwise be wiped.
    EXPECT_THAT(std::vector<std::string>(reset + 1, scripts.end()),
                ElementsAre("window.frames['frameMana'].changeValue(50);",
                            "window.frames['frameHealth'].changeValue(100);",
                            "window.frames['frameHealth'].changeLives(3);"));

    s.clearLogs();
    Lumbra::Character& player = *s.player();
    // 100 - 30.5 = 69.5 and 50 - 12.25 = 37.75. These fractions are exact in binary, so the texts
    // can be compared without rounding, and they show that the HUD gets decimals.
    player.changeHealth(-30.5);
    player.changeMana(-12.25);
    EXPECT_THAT(s.view("game").scripts,
                ElementsAre("window.frames['frameHealth'].changeValue(69.5);",
                            "window.frames['frameMana'].changeValue(37.75);"));

    // A life lost respawns the player and writes all three again.
    s.clearLogs();
    // Far more than the health left, but it costs a single life: 3 becomes 2 and the health is
    // back at 100, with no carry-over into the next life.
    player.changeHealth(-1000);
    EXPECT_THAT(s.view("game").scripts, Contains("window.frames['frameHealth'].changeLives(2);"));
    EXPECT_THAT(s.view("game").scripts, Contains("window.frames['frameHealth'].changeValue(100);"));
}

TEST_F(WebPageUITest, DefeatAndVictoryShowTheirPageOnce)
{
    UiStage& s = *stage;
    s.startLevel("tutorial");
    s.clearLogs();
    // The defeat is also printed to standard output. The capture has to end before the checks so
    // that their own messages are not swallowed.
    testing::internal::CaptureStdout();
    Lumbra::Character& player = *s.player();
    for (int i = 0; i < 5; ++i)
        player.changeHealth(-1000);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_THAT(s.view("game").scripts, Contains("onGameOver()"));
    EXPECT_EQ(
        std::count(s.view("game").scripts.begin(), s.view("game").scripts.end(), "onGameOver()"),
        1);
    EXPECT_NE(out.find("BAHAA verloren!"), std::string::npos);
    // The result is reported in a single-player game too, and once despite the surplus blows.
    EXPECT_THAT(s.network->calls, ElementsAre("result LOSE"));

    s.call("menuAfterGameOver");
    EXPECT_EQ(s.ui->getCurrentViewName(), "start");
    s.call("begin_options");
    s.call("editor_back");
    // Without a game before it, the same two callbacks lead to "start". After one, they lead to
    // the start menu that offers a way back to the game.
    EXPECT_EQ(s.ui->getCurrentViewName(), "startBack");

    // The other player's result: WIN there is a defeat here; other texts change nothing.
    struct ResultCase {
        const char* message;
        const char* script;
    } results[] = {{"WIN", "onGameOver()"}, {"LOSE", "onWon()"}, {"DRAW", nullptr}};
    // The log is cleared in each round, so the exact match shows that one result brings up one
    // script and nothing else.
    for (const ResultCase& r : results) {
        s.clearLogs();
        Lumbra::NetworkEvent e(Lumbra::NetworkEvent::RESULT, r.message);
        s.network->raise(&e, true);
        if (r.script)
            EXPECT_THAT(s.view("game").scripts, ElementsAre(r.script)) << r.message;
        else
            EXPECT_THAT(s.view("game").scripts, IsEmpty()) << r.message;
    }
}

TEST_F(WebPageUITest, ASecondStartLeavesNothingOfTheFirstGame)
{
    UiStage& s = *stage;
    // Gathers the figures that would grow if something of an old game stayed behind. As one vector
    // they are compared together, and a failure prints all of them.
    auto counts = [&] {
        return std::vector<std::size_t>{s.run->sceneNodeCount(), s.run->bodyCount(),
                                        Lumbra::GameObjectCollection::getSingleton().size(),
                                        s.network->getListenerCount(Lumbra::NetworkEvent::RESULT)};
    };
    s.startLevel("tutorial");
    // Measured with the first game running, so the second start must replace its objects and
    // listeners and not add to them.
    const auto first = counts();
    s.call("menu_openStart");
    s.startLevel("tutorial");
    EXPECT_EQ(counts(), first);
    // One game's events reach the pages once.
    s.clearLogs();
    s.player()->changeMana(-1);
    // A listener left over from the first game would write the same mana value a second time.
    EXPECT_EQ(s.view("game").scripts.size(), 1u);
}

TEST_F(WebPageUITest, ALevelThatCannotBeBuiltLeadsBackToTheStartMenu)
{
    UiStage& s = *stage;
    s.call("startLevel", {"nosuchlevel"});
    // Runs frames until the pending level has been dealt with, at most 40 of them, or two thirds
    // of a second of game time, so a level that stays pending cannot hang the test.
    for (int i = 0; i < 40 && !s.flow->getPendingLevel().empty(); ++i)
        s.run->step(1.0 / 60);
    // The failed build must leave no half-made session behind as well as bring back the menu.
    EXPECT_FALSE(s.flow->getSession()->isRunning());
    EXPECT_EQ(s.ui->getCurrentViewName(), "start");
}

// The game ends its flow, and the level with it, before the pages: from then on the pages
// still move between menus and run their frames, and what they would ask of the flow is not
// asked.
TEST_F(WebPageUITest, ThePagesOutliveTheGameFlow)
{
    UiStage& s = *stage;
    s.startLevel("tutorial");
    // Only the flow goes; the stage and its pages stay. The pages must have let go of their
    // pointer to it, or the callbacks below would use a destroyed object.
    s.flow.reset();
    EXPECT_EQ(s.ui->getFlow(), nullptr);
    s.clearLogs();
    // These rows run one after the other on the same stage, each from the page where the last one
    // ended. startLevel therefore stays on "game", as without a flow there is nothing to start and
    // no "wait" page to show.
    const FlowCase cases[] = {
        {{"menu_openStart", "begin_backToGame"}, "game"},
        {{"startLevel:tutorial"}, "game"},
        {{"editor_back"}, "start"},
        {{"menu_startServer", "multiplayer_ready:level1", "multiplayer_start"},
         "startCreateMultiPlayer"},
        {{"menu_joinServer", "joinmultiplayer_joinServer:127.0.0.1", "joinmultiplayer_ready"},
         "startJoinMultiPlayer"},
    };
    for (const FlowCase& c : cases) {
        std::string trace;
        for (const std::string& step : c.callbacks) {
            const auto colon = step.find(':');
            if (colon == std::string::npos)
                s.call(step);
            else
                s.call(step.substr(0, colon), {step.substr(colon + 1)});
            trace += step + " ";
        }
        // A frame runs after each row, because the pages could also reach for the flow while they
        // update.
        s.run->step(1.0 / 60);
        EXPECT_EQ(s.ui->getCurrentViewName(), c.shown) << trace;
    }
    // Opening a lobby, getting ready and connecting all go through the flow to the network, so an
    // empty list shows that none of it was attempted.
    EXPECT_THAT(s.network->calls, IsEmpty());
}

TEST_F(WebPageUITest, ExitEndsTheLoopAfterTheFrame)
{
    // The callback only sets the flag that the loop looks at; nothing is torn down while the
    // page's call is still running.
    stage->call("menu_exit");
    EXPECT_TRUE(stage->control->isQuit());
}

// Looks the texture up by name on each call and copies its pixels out, so the result also holds
// when a resize has put another texture under that name.
Ogre::Image textureImage()
{
    Ogre::TexturePtr texture = Ogre::TextureManager::getSingleton().getByName("webTexture");
    Ogre::Image image;
    texture->convertToImage(image);
    return image;
}

TEST_F(WebPageUITest, ThePagesPixelsCoverTheSceneAsPremultipliedColour)
{
    UiStage& s = *stage;
    // Half-transparent red, premultiplied, adds its red to half the scene behind; blending it as
    // straight alpha would halve the red again.
    FakeWebView& start = s.view("start");
    // Marked dirty by hand, as the fake page has no content that would repaint itself. The same is
    // needed again once the pixels have changed.
    start.dirty = true;
    const Ogre::ColourValue scene = s.run->capture(1.0 / 60).getColourAt(80, 60, 0);
    // Bytes in the order blue, green, red, alpha: red 128 at alpha 128 is full red at half
    // strength.
    const unsigned char halfRed[4] = {0, 0, 128, 128};
    std::copy(halfRed, halfRed + 4, start.pixel);
    start.dirty = true;
    const Ogre::ColourValue c = s.run->capture(1.0 / 60).getColourAt(80, 60, 0);
    // With a scene red of 100 the result is 128 + 100 * 0.498 = 178. Straight alpha would weaken
    // the page's 128 to 64 and give 114, far outside the tolerance.
    EXPECT_NEAR(c.r * 255, 128 + scene.r * 255 * (1 - 128 / 255.0), 3);
    EXPECT_NEAR(c.g * 255, scene.g * 255 * (1 - 128 / 255.0), 3);

    // Copied once per repaint only, and whenever it comes back on screen: the texture held
    // another page meanwhile.
    const int renders = start.renders;
    // The page is no longer dirty, so this frame must not copy it again.
    s.run->render(1.0 / 60);
    EXPECT_EQ(start.renders, renders);
    s.call("begin_options");
    s.call("editor_back");
    // One more copy although the page was not repainted: "startOptions" had taken over the
    // texture, so the start page's own pixels must be put back.
    EXPECT_EQ(start.renders, renders + 1);
}

TEST_F(WebPageUITest, AResizedWindowGetsAFilledTextureAndResizedViews)
{
    UiStage& s = *stage;
    FakeWebView& start = s.view("start");
    const unsigned char blue[4] = {200, 0, 0, 255};
    std::copy(blue, blue + 4, start.pixel);
    Ogre::RenderWindow* window = s.run->getStage().getWindow();
    // The window and its viewports must have taken on the new size before the pages are told,
    // because they are sized from the viewport.
    window->resize(200, 150);
    window->windowMovedOrResized();
    s.ui->windowResized(window);
    const int w = static_cast<int>(window->getViewport(0)->getActualWidth());
    // The game page is not on screen, but it must be resized too, or it would come back at the old
    // size.
    EXPECT_EQ(s.view("game").getWidth(), w);
    const Ogre::Image image = textureImage();
    EXPECT_EQ(static_cast<int>(image.getWidth()), w);
    // The last pixel of the last row: it is blue only if the page has been copied over the whole
    // new texture and not just over the old area.
    const Ogre::ColourValue c = image.getColourAt(w - 1, image.getHeight() - 1, 0);
    EXPECT_NEAR(c.b * 255, 200, 1);
    EXPECT_NEAR(c.a, 1.0, 0.01);
}

} // namespace
