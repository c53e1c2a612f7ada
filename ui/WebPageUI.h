#pragma once
#include "control/OISKeyListener.h"
#include "control/OISMouseListener.h"
#include "core/EventDispatcher.h"
#include "ui/HookListener.h"
#include "ui/WebView.h"
#include "ui/WebViewListener.h"

#include <OGRE/Bites/OgreWindowEventUtilities.h>
#include <OGRE/OgreFrameListener.h>
#include <OGRE/OgreRenderTargetListener.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Ogre {
class RenderWindow;
class Root;
class SceneManager;
class Overlay;
class Pass;
class OverlaySystem;
class OverlayContainer;
} // namespace Ogre

namespace Lumbra {

class BulletScene;
class Character;
class EditorPages;
class EntityTerrain;
class Event;
class KeyboardHook;
class LevelFlow;
class SideScrollingCamera;
class WebCore;

// The game's face: every menu, the HUD and the lobby are HTML pages, one off-screen view per
// page under a short name. The current view covers the window on an overlay above the scene
// and takes the mouse and keyboard; pages call the game back by name and the game answers by
// running scripts in them. What the pages start, decide or end in play is the game flow's,
// given from outside; the pages reach it through the game-rule callbacks.
class WebPageUI : public WebViewListener,
                  public Ogre::FrameListener,
                  public OgreBites::WindowEventListener,
                  public Ogre::RenderTargetListener,
                  public OISMouseListener,
                  public OISKeyListener,
                  public HookListener,
                  public EventDispatcher {
public:
    // quit ends the game (Exit in the menus); core is the HTML engine (none: WebKitGTK), owned
    // from here on. Throws when the HTML engine cannot start (no display).
    WebPageUI(Ogre::RenderWindow* window, Ogre::Root* root, Ogre::SceneManager* sceneManager,
              std::function<void()> quit, SideScrollingCamera* camera, BulletScene* physicsScene,
              WebCore* core = nullptr);
    ~WebPageUI() override;
    WebPageUI(const WebPageUI&) = delete;
    WebPageUI& operator=(const WebPageUI&) = delete;

    void createView(const std::string& view);
    void loadPage(const std::string& view, const std::string& page);
    void registerCallback(const std::string& view, const std::string& callback);
    void makeTransparent(const std::string& view);
    void showView(const std::string& view);
    // The game's own script text.
    void runScript(const std::string& view, const std::string& script);
    // Outside text goes in as values of named arguments, never as script source.
    void callScript(const std::string& view, const std::string& body,
                    const WebView::Arguments& arguments);
    void setViewProperty(const std::string& view, const std::string& property,
                         const std::string& value);

    WebView* getView(const std::string& view) const;
    WebView* getCurrentView() const { return currentView; }
    const std::string& getCurrentViewName() const { return currentViewName; }
    WebCore* getCore() const { return core; }

    // Sets the view's property "level" to each level's name and runs "addLevel()" for it.
    void fillLevelList(const std::string& view);

    // Writes the player's bars and lives on the current page and follows their changes.
    void followPlayer(Character& player);
    void writeManaAndHealth(const Character& player);

    // None until the game gives it: the game-rule callbacks then do nothing.
    void setFlow(LevelFlow* value) { flow = value; }
    LevelFlow* getFlow() const { return flow; }
    // The flow's, for the editors: false and nothing without one.
    bool isGameStarted() const;
    void unloadLevel();
    EditorPages* getEditors() const { return editors; }

    bool isTyping() const { return typing; }

    // WebViewListener
    void onCallback(WebView* caller, const std::string& name,
                    const std::vector<std::string>& arguments) override;

    bool frameStarted(const Ogre::FrameEvent& evt) override;
    void windowResized(Ogre::RenderWindow* window) override;

    bool mouseMoved(const OIS::MouseEvent& e) override;
    bool mousePressed(const OIS::MouseEvent& e, OIS::MouseButtonID id) override;
    bool mouseReleased(const OIS::MouseEvent& e, OIS::MouseButtonID id) override;
    bool keyPressed(const OIS::KeyEvent& e) override;
    bool keyReleased(const OIS::KeyEvent& e) override;

    void receiveKeyMessage(const KeyMessage& key) override;

private:
    using Arguments = std::vector<std::string>;
    struct Callback {
        const char* name;
        void (WebPageUI::*action)(const Arguments&); // none: shows the page below, if any
        const char* shows = nullptr;
    };
    static const std::vector<Callback>& callbacks();
    void openInGameMenu(const Arguments& arguments);
    void backToGame(const Arguments& arguments);

    void createTexture();
    // write(data, bytes per row, rows) fills the whole texture.
    template <typename Write>
    void writeTexture(Write write);
    void fillTexture(unsigned char value);
    void attachTexture(Ogre::Pass* pass);
    void createMaterialsAndOverlay();
    void copyCurrentView();
    void catchUpPointer(const OIS::MouseEvent& e);
    void movePointer(int x, int y);
    void suspendKeys();
    void resumeKeys();

    void beginSinglePlayer(const Arguments&);
    void startServer(const Arguments&);
    void joinServer(const Arguments&);
    void exitGame(const Arguments&);
    void startLevel(const Arguments&);
    void multiplayerStart(const Arguments&);
    void multiplayerBack(const Arguments&);
    void multiplayerReady(const Arguments&);
    void multiplayerUnready(const Arguments&);
    void joinReady(const Arguments&);
    void joinUnready(const Arguments&);
    void joinConnect(const Arguments&);
    void sendChatMessage(const Arguments&);
    void startTyping(const Arguments&);
    void editorBack(const Arguments&);

    // Events.
    void healthChanged(Event* e);
    void manaChanged(Event* e);
    void livesChanged(Event* e);
    void chatReceived(Event* e);
    void remoteChatReceived(Event* e);

    Ogre::RenderWindow* window;
    Ogre::Root* root;
    Ogre::SceneManager* sceneManager;
    std::function<void()> quit;
    SideScrollingCamera* camera;
    BulletScene* physicsScene;

    WebCore* core = nullptr;
    std::map<std::string, WebView*> views;
    WebView* currentView = nullptr;
    std::string currentViewName;
    std::string viewOnScreen; // the view last logged as shown
    int pointerX = 0; // where the page last saw the pointer
    int pointerY = 0;
    int width = 800;
    int height = 600;

    Ogre::OverlaySystem* ownOverlaySystem = nullptr;
    Ogre::Overlay* overlay = nullptr;
    Ogre::OverlayContainer* panel = nullptr;
    KeyboardHook* keyboardHook = nullptr;
    EntityTerrain* dummyTerrain = nullptr;
    EditorPages* editors = nullptr;
    LevelFlow* flow = nullptr;
    bool typing = false;
};

} // namespace Lumbra
