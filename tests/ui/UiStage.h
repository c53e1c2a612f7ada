/*
 * Sets up the game's pages, flow and session over the recording HTML engine and a recording
 * network, inside a real level run whose first level has been ended. Tests act as the page by
 * sending callbacks through the page UI, then step the run until the flow has no pending level.
 * What the game did in return is read from the views and from the network's calls.
 */
#pragma once
// The game's pages over a recording HTML engine, in a run of the game's own content, shared by
// the tests of the game's side of the pages.
#include "app/GameFlow.h"
#include "app/GameSession.h"
#include "app/SystemControlFrameListener.h"
#include "control/ControllerManager.h"
#include "control/OISControllerManagerImp.h"
#include "core/Character.h"
#include "core/NetworkEvent.h"
#include "level/OgreLevel.h"
#include "network/NetworkManager.h"
#include "tests/support/LevelRun.h"
#include "tests/ui/FakeWebCore.h"
#include "ui/GamePages.h"
#include "ui/WebPageUI.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace LumbraTest {

// Turns each command into a short text and sends nothing. Whether a peer seems connected is up to
// the test, through the public flag.
class RecordingNetwork : public Lumbra::NetworkManager {
public:
    void startServer() override { calls.push_back("startServer"); }
    void searchServers() override { calls.push_back("searchServers"); }
    void connectToServer(const std::string& a) override { calls.push_back("connect " + a); }
    void sendReady(bool r) override { calls.push_back(r ? "ready" : "unready"); }
    void sendStart(const std::string& l) override { calls.push_back("start " + l); }
    void sendResult(const std::string& r) override { calls.push_back("result " + r); }
    void sendChat(const std::string& l) override { calls.push_back("chat " + l); }
    void attachToLevel() override { calls.push_back("attach"); }
    bool isConnected() const override { return connected; }
    std::vector<std::string> calls;
    bool connected = false;
};

// The game's pages over a recording engine, in a run of the game's own content with its level
// ended, so the pages start levels themselves.
class UiStage {
public:
    // Built from the bottom up: the controllers and the network exist before the run, and the run
    // before the pages and the flow that use its window, scene and camera.
    UiStage()
    {
        new Lumbra::ControllerManager();
        controllers = new Lumbra::OISControllerManagerImp();
        Lumbra::ControllerManager::getSingleton().imp = controllers;
        network = new RecordingNetwork();
        LumbraTest::LevelRun::Settings settings;
        settings.level = "tutorial";
        // Mouse positions in the tests depend on this size; for example 80, 60 is the middle of
        // the window.
        settings.width = 160;
        settings.height = 120;
        run = std::make_unique<LumbraTest::LevelRun>(settings);
        // Leaves the window, scene manager and camera in place but no level, so that the pages can
        // start one.
        run->endLevel();
        control = std::make_unique<Lumbra::SystemControlFrameListener>();
        core = new FakeWebCore();
        LumbraTest::RenderStage& stage = run->getStage();
        // The quit callback keeps a plain pointer to the control listener, which therefore has to
        // be made before the UI and outlive it.
        ui = std::make_unique<Lumbra::WebPageUI>(
            stage.getWindow(), stage.getRoot(), stage.getSceneManager(),
            [c = control.get()] { c->setQuit(); }, run->getCamera(), run->getPhysicsScene(), core);
        flow = std::make_unique<Lumbra::GameFlow>(
            *ui, stage.getRoot(), stage.getSceneManager(), stage.getWindow(), run->getCamera(),
            run->getPhysicsScene(),
            new Lumbra::GameSession(stage.getSceneManager(), run->getPhysicsScene(),
                                    run->getCamera()));
        // The flow needs the UI to be constructed, so the UI can learn of the flow only
        // afterwards.
        ui->setFlow(flow.get());
        Lumbra::GamePages::registerAll(*ui);
    }
    // Takes things down in reverse: the flow refers to the UI, the UI to the control listener, and
    // both to parts of the run. The raw pointers go last, once nothing built on them is left.
    ~UiStage()
    {
        flow.reset();
        ui.reset();
        control.reset();
        run.reset();
        delete network;
        delete controllers;
        delete Lumbra::ControllerManager::getSingletonPtr();
    }

    // The cast holds because the fake core makes all the views. The result is dereferenced
    // unchecked, so the name must be that of an existing view.
    FakeWebView& view(const std::string& name)
    {
        return *static_cast<FakeWebView*>(ui->getView(name));
    }
    // Calls the UI as the engine would when the page on screen runs a callback, so what is sent
    // always comes from the current view.
    void call(const std::string& name, std::vector<std::string> arguments = {})
    {
        ui->onCallback(ui->getCurrentView(), name, arguments);
    }
    // Scripts each view ran from now on.
    void clearLogs()
    {
        for (auto& v : core->views) {
            v->scripts.clear();
            v->input.clear();
        }
        network->calls.clear();
    }
    // Steps at most 40 frames, about two thirds of a second, and stops early once no level is
    // pending. A failed assertion leaves only this function, so the calling test goes on.
    void startLevel(const std::string& name)
    {
        call("startLevel", {name});
        for (int i = 0; i < 40 && !flow->getPendingLevel().empty(); ++i)
            run->step(1.0 / 60);
        ASSERT_TRUE(flow->getSession()->isRunning()) << name << " did not start";
    }
    // Lets the loading page go on screen and the level be built.
    void finishLoading()
    {
        for (int i = 0; i < 40 && !flow->getPendingLevel().empty(); ++i)
            run->step(1.0 / 60);
    }
    // A game of level1 with a connected player, as the host (after both are ready) or the
    // joiner (when the host's start arrives).
    void startTwoPlayer(Lumbra::GameSession::Role role)
    {
        network->connected = true;
        if (role == Lumbra::GameSession::Role::HOST) {
            call("menu_startServer");
            call("multiplayer_ready", {"level1"});
            Lumbra::NetworkEvent ready(Lumbra::NetworkEvent::READY);
            network->raise(&ready, true);
            // Cleared just before the step that starts the game, so the logs afterwards hold the
            // start and the loading but not the menus before it.
            clearLogs();
            call("multiplayer_start");
        } else {
            call("menu_joinServer");
            call("joinmultiplayer_joinServer", {"127.0.0.1"});
            call("joinmultiplayer_ready");
            clearLogs();
            Lumbra::NetworkEvent started(Lumbra::NetworkEvent::SERVER_STARTED, "level1");
            network->raise(&started, true);
        }
        // Checked before any frame is stepped: the wait page must be up while the level is still
        // pending.
        EXPECT_EQ(ui->getCurrentViewName(), "wait");
        EXPECT_EQ(flow->getPendingLevel(), "level1");
        finishLoading();
        ASSERT_TRUE(flow->getSession()->isRunning());
    }
    void raise(const std::string& type, const std::string& message = "")
    {
        Lumbra::NetworkEvent e(type, message);
        network->raise(&e, true);
    }
    // Needs a session with a level. Gives null if the active player isn't a Character.
    Lumbra::Character* player() const
    {
        return dynamic_cast<Lumbra::Character*>(flow->getSession()->getLevel()->getActivePlayer());
    }

    Lumbra::OISControllerManagerImp* controllers = nullptr;
    RecordingNetwork* network = nullptr;
    std::unique_ptr<LumbraTest::LevelRun> run;
    std::unique_ptr<Lumbra::SystemControlFrameListener> control;
    FakeWebCore* core = nullptr;
    std::unique_ptr<Lumbra::WebPageUI> ui;
    std::unique_ptr<Lumbra::GameFlow> flow;
};

} // namespace LumbraTest
