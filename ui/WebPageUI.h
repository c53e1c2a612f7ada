#pragma once
#include "ui/HudAndChat.h"
#include "ui/PageCallbacks.h"
#include "ui/PageInput.h"
#include "ui/PageViews.h"
#include "ui/WebView.h"

#include <OGRE/Bites/OgreWindowEventUtilities.h>
#include <OGRE/OgreFrameListener.h>

#include <functional>
#include <string>
#include <vector>

namespace Ogre {
class RenderWindow;
class Root;
class SceneManager;
} // namespace Ogre

namespace Lumbra {

class BulletScene;
class Character;
class EditorPages;
class EntityTerrain;
class LevelFlow;
class SideScrollingCamera;
class WebCore;

// The game's face: every menu, the HUD and the lobby are HTML pages, one off-screen view per
// page under a short name. The current view covers the window on an overlay above the scene
// and takes the mouse and keyboard; pages call the game back by name and the game answers by
// running scripts in them. Made of the views on the overlay, the input routed to them, the
// callback table, the HUD and chat, and the editors; what the pages start, decide or end in
// play is the game flow's, given from outside.
class WebPageUI : public Ogre::FrameListener, public OgreBites::WindowEventListener {
public:
    // quit ends the game (Exit in the menus); core is the HTML engine (none: WebKitGTK), owned
    // from here on. Throws when the HTML engine cannot start (no display).
    WebPageUI(Ogre::RenderWindow* window, Ogre::Root* root, Ogre::SceneManager* sceneManager,
              std::function<void()> quit, SideScrollingCamera* camera, BulletScene* physicsScene,
              WebCore* core = nullptr);
    ~WebPageUI() override;
    WebPageUI(const WebPageUI&) = delete;
    WebPageUI& operator=(const WebPageUI&) = delete;

    void createView(const std::string& view) { views.createView(view); }
    void loadPage(const std::string& view, const std::string& page) { views.loadPage(view, page); }
    void registerCallback(const std::string& view, const std::string& callback)
    {
        views.registerCallback(view, callback);
    }
    void makeTransparent(const std::string& view) { views.makeTransparent(view); }
    void showView(const std::string& view);
    // The game's own script text.
    void runScript(const std::string& view, const std::string& script)
    {
        views.runScript(view, script);
    }
    // Outside text goes in as values of named arguments, never as script source.
    void callScript(const std::string& view, const std::string& body,
                    const WebView::Arguments& arguments)
    {
        views.callScript(view, body, arguments);
    }
    void setViewProperty(const std::string& view, const std::string& property,
                         const std::string& value)
    {
        views.setViewProperty(view, property, value);
    }

    WebView* getView(const std::string& view) const { return views.getView(view); }
    WebView* getCurrentView() const { return views.getCurrentView(); }
    const std::string& getCurrentViewName() const { return views.getCurrentViewName(); }
    WebCore* getCore() const { return views.getCore(); }

    // Sets the view's property "level" to each level's name and runs "addLevel()" for it.
    void fillLevelList(const std::string& view);

    // Writes the player's bars and lives on the current page and follows their changes.
    void followPlayer(Character& player) { hud.followPlayer(player); }
    void writeManaAndHealth(const Character& player) { hud.writeManaAndHealth(player); }

    // None until the game gives it: the callbacks that ask it then do nothing.
    void setFlow(LevelFlow* value) { flow = value; }
    LevelFlow* getFlow() const { return flow; }
    // The flow's, for the editors: false and nothing without one.
    bool isGameStarted() const;
    void unloadLevel();

    EditorPages* getEditors() const { return editors; }
    PageInput& getInput() { return input; }
    HudAndChat& getHud() { return hud; }
    bool isTyping() const { return input.isTyping(); }

    // What the views call; also for whoever drives the pages without a page of its own.
    void onCallback(WebView* caller, const std::string& name,
                    const std::vector<std::string>& arguments)
    {
        callbacks.onCallback(caller, name, arguments);
    }
    // The pages' mouse, for whoever drives them without the device.
    bool mouseMoved(const OIS::MouseEvent& e) { return input.mouseMoved(e); }
    bool mousePressed(const OIS::MouseEvent& e, OIS::MouseButtonID id)
    {
        return input.mousePressed(e, id);
    }
    bool mouseReleased(const OIS::MouseEvent& e, OIS::MouseButtonID id)
    {
        return input.mouseReleased(e, id);
    }

    bool frameStarted(const Ogre::FrameEvent& evt) override;
    void windowResized(Ogre::RenderWindow* window) override;

private:
    Ogre::Root* root;

    PageCallbacks callbacks;
    PageViews views;
    PageInput input;
    HudAndChat hud;
    EntityTerrain* dummyTerrain = nullptr;
    EditorPages* editors = nullptr;
    LevelFlow* flow = nullptr;
};

} // namespace Lumbra
