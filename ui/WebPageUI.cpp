#include "ui/WebPageUI.h"

#include "base/Config.h"
#include "base/HostSystem.h"
#include "base/Log.h"
#include "control/InputActions.h"
#include "control/OISControllerManagerImp.h"
#include "core/Character.h"
#include "core/CharacterChangedEvent.h"
#include "core/ComponentFamily.h"
#include "core/NetworkEvent.h"
#include "network/NetworkManager.h"
#include "physics/PhysicsComponent.h"
#include "presentation/OgreRendererComponent.h"
#include "presentation/SideScrollingCamera.h"
#include "script/LuaObjectFactoryImp.h"
#include "script/ObjectFactory.h"
#include "ui/EditorPages.h"
#include "ui/KeyboardHook.h"
#include "ui/LevelFlow.h"
#include "ui/ScriptText.h"
#include "ui/WebCore.h"
#include "ui/WebKitWebCore.h"
#include "world/EntityTerrain.h"

#include <OGRE/OgreHardwarePixelBuffer.h>
#include <OGRE/OgreLogManager.h>
#include <OGRE/OgreMaterialManager.h>
#include <OGRE/OgrePass.h>
#include <OGRE/OgreRenderWindow.h>
#include <OGRE/OgreRoot.h>
#include <OGRE/OgreSceneManager.h>
#include <OGRE/OgreTechnique.h>
#include <OGRE/OgreTextureManager.h>
#include <OGRE/OgreViewport.h>
#include <OGRE/Overlay/OgreOverlay.h>
#include <OGRE/Overlay/OgreOverlayContainer.h>
#include <OGRE/Overlay/OgreOverlayManager.h>
#include <OGRE/Overlay/OgreOverlaySystem.h>

#include <OIS.h>

#include <cstring>
#include <utility>

namespace Lumbra {

namespace {

const char* const TEXTURE = "webTexture";
const char* const MATERIAL = "webMaterial";
const char* const PLANE_MATERIAL = "webPlaneMaterial";
const char* const PANEL = "webPanel";
const char* const OVERLAY = "webOverlay";

NetworkManager* network()
{
    return NetworkManager::getSingletonPtr();
}

double eventValue(Event* e)
{
    auto* change = dynamic_cast<CharacterChangedEvent*>(e);
    return change ? change->getValue() : 0.0;
}

std::string eventMessage(Event* e)
{
    auto* message = dynamic_cast<NetworkEvent*>(e);
    return message ? message->getMessage() : std::string();
}

// The view pixels are premultiplied: the overlay adds them over the scene as they are.
void premultipliedBlending(Ogre::Pass* pass)
{
    pass->setSceneBlending(Ogre::SBF_ONE, Ogre::SBF_ONE_MINUS_SOURCE_ALPHA);
}

} // namespace

WebPageUI::WebPageUI(Ogre::RenderWindow* window, Ogre::Root* root, Ogre::SceneManager* sceneManager,
                     std::function<void()> quit, SideScrollingCamera* camera,
                     BulletScene* physicsScene, WebCore* webCore)
    : window(window), root(root), sceneManager(sceneManager), quit(std::move(quit)), camera(camera),
      physicsScene(physicsScene)
{
    if (Ogre::Viewport* viewport = window ? window->getViewport(0) : nullptr) {
        width = viewport->getActualWidth();
        height = viewport->getActualHeight();
    }
    // The HTML engine first: without a display nothing else is worth setting up.
    core = webCore ? webCore : new WebKitWebCore();
    const std::string directory =
        Config::getSingletonPtr() ? Config::getSingleton().get("AWESOMIUM_DIRECTORY") : "";
    core->setBaseDirectory(HostSystem::getWorkingDirectory() + "/" + directory);
    core->setCustomResponsePage(404, "error/404response.html");

    if (!Ogre::OverlayManager::getSingletonPtr())
        ownOverlaySystem = new Ogre::OverlaySystem();
    if (sceneManager && Ogre::OverlaySystem::getSingletonPtr())
        sceneManager->addRenderQueueListener(Ogre::OverlaySystem::getSingletonPtr());
    createTexture();
    fillTexture(0xFF);
    createMaterialsAndOverlay();

    if (window)
        window->addListener(this);
    if (root)
        root->addFrameListener(this);
    keyboardHook = new KeyboardHook(this);

    createView("empty");
    loadPage("empty", "error/empty.html");
    showView("empty");

    if (NetworkManager* net = network()) {
        net->addEventListener(NetworkEvent::CHAT, this, &WebPageUI::remoteChatReceived);
    }

    if (sceneManager) {
        // Far outside every level, for the whole run: the editors' picking stage stands on it.
        dummyTerrain =
            new EntityTerrain(EditorPages::PLACEHOLDER_TERRAIN, "foreground_1.mesh", 100, 100, 100);
        if (auto* renderer = dynamic_cast<OgreRendererComponent*>(
                dummyTerrain->getComponent(ComponentFamily::RENDERER)))
            renderer->attachToScene(sceneManager);
        dummyTerrain->changePosition(-15000, 2000, -1005);
        if (auto* body = dynamic_cast<PhysicsComponent*>(
                dummyTerrain->getComponent(ComponentFamily::PHYSICS)))
            if (physicsScene)
                body->createInScene(physicsScene);
    }
    editors = new EditorPages(*this, sceneManager, camera, physicsScene, window);
}

WebPageUI::~WebPageUI()
{
    delete editors;
    editors = nullptr;
    delete dummyTerrain;
    dummyTerrain = nullptr;
    resumeKeys();
    if (NetworkManager* net = network())
        net->removeEventListenersOf(this);
    delete keyboardHook;
    keyboardHook = nullptr;
    if (root)
        root->removeFrameListener(this);
    if (window)
        window->removeListener(this);
    views.clear();
    currentView = nullptr;
    delete core;
    core = nullptr;

    if (Ogre::OverlayManager* overlays = Ogre::OverlayManager::getSingletonPtr()) {
        if (overlay)
            overlays->destroy(overlay);
        if (panel)
            overlays->destroyOverlayElement(panel);
    }
    overlay = nullptr;
    panel = nullptr;
    Ogre::MaterialManager::getSingleton().remove(MATERIAL, Ogre::RGN_DEFAULT);
    Ogre::MaterialManager::getSingleton().remove(PLANE_MATERIAL, Ogre::RGN_DEFAULT);
    Ogre::TextureManager::getSingleton().remove(TEXTURE, Ogre::RGN_DEFAULT);
    if (ownOverlaySystem) {
        if (sceneManager)
            sceneManager->removeRenderQueueListener(ownOverlaySystem);
        delete ownOverlaySystem;
        ownOverlaySystem = nullptr;
    }
}

// --- Views -------------------------------------------------------------------------------------

void WebPageUI::createView(const std::string& name)
{
    if (views.count(name))
        return;
    WebView* view = core->createWebView(width, height);
    view->loadFile("error/empty.html");
    view->setListener(this);
    view->zoomOut();
    // Out of sight until shown: a dozen pages painting unseen would cost memory and time.
    view->setVisible(false);
    views[name] = view;
}

WebView* WebPageUI::getView(const std::string& name) const
{
    auto it = views.find(name);
    return it == views.end() ? nullptr : it->second;
}

void WebPageUI::loadPage(const std::string& name, const std::string& page)
{
    if (WebView* view = getView(name)) {
        view->loadFile(page);
        view->setTransparent(true);
    }
}

void WebPageUI::registerCallback(const std::string& name, const std::string& callback)
{
    if (WebView* view = getView(name))
        view->setCallback(callback);
}

void WebPageUI::makeTransparent(const std::string& name)
{
    if (WebView* view = getView(name))
        view->setTransparent(true);
}

void WebPageUI::showView(const std::string& name)
{
    WebView* view = getView(name);
    if (!view)
        return;
    // A page shown before and not repainted since is not dirty, yet the texture holds another
    // page: a switch always copies.
    const bool switched = view != currentView;
    if (switched) {
        if (currentView)
            currentView->setVisible(false);
        view->setVisible(true);
    }
    currentView = view;
    currentViewName = name;
    // A chat left open on the page that goes away must not keep the keys.
    if (typing && name != "game")
        resumeKeys();
    // Typing a content file in an editor must not move the player.
    const bool editing = name == "entityEditor" || name == "levelEditor";
    if (OISControllerManagerImp* imp = OISControllerManagerImp::current())
        imp->setKeyboardBlocked(typing || editing);
    if (switched || currentView->isDirty())
        copyCurrentView();
}

void WebPageUI::runScript(const std::string& name, const std::string& script)
{
    if (WebView* view = getView(name))
        view->executeJavascript(script);
}

void WebPageUI::callScript(const std::string& name, const std::string& body,
                           const WebView::Arguments& arguments)
{
    if (WebView* view = getView(name))
        view->callJavascript(body, arguments);
}

void WebPageUI::setViewProperty(const std::string& name, const std::string& property,
                                const std::string& value)
{
    if (WebView* view = getView(name))
        view->setProperty(property, value);
}

// --- Texture and overlay -----------------------------------------------------------------------

void WebPageUI::createTexture()
{
    Ogre::TextureManager::getSingleton().createManual(TEXTURE, Ogre::RGN_DEFAULT, Ogre::TEX_TYPE_2D,
                                                      width, height, 0, Ogre::PF_A8R8G8B8,
                                                      Ogre::TU_DYNAMIC_WRITE_ONLY_DISCARDABLE);
}

template <typename Write>
void WebPageUI::writeTexture(Write write)
{
    Ogre::TexturePtr texture = Ogre::TextureManager::getSingleton().getByName(TEXTURE);
    if (!texture)
        return;
    // Discarding: the whole texture is written each time, so the old pixels need not be kept.
    Ogre::HardwarePixelBufferSharedPtr buffer = texture->getBuffer(0, 0);
    buffer->lock(Ogre::HardwareBuffer::HBL_DISCARD);
    const Ogre::PixelBox& box = buffer->getCurrentLock();
    write(static_cast<unsigned char*>(box.data), static_cast<int>(box.rowPitch) * 4,
          static_cast<int>(box.getHeight()));
    buffer->unlock();
}

void WebPageUI::fillTexture(unsigned char value)
{
    writeTexture([value](unsigned char* data, int rowSpan, int rows) {
        std::memset(data, value, static_cast<std::size_t>(rowSpan) * rows);
    });
}

void WebPageUI::attachTexture(Ogre::Pass* pass)
{
    pass->createTextureUnitState(TEXTURE)->setTextureFiltering(Ogre::FO_NONE, Ogre::FO_NONE,
                                                               Ogre::FO_NONE);
}

void WebPageUI::createMaterialsAndOverlay()
{
    Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
    Ogre::MaterialPtr material = materials.create(MATERIAL, Ogre::RGN_DEFAULT);
    Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
    pass->setDepthCheckEnabled(false);
    pass->setDepthWriteEnabled(false);
    pass->setLightingEnabled(false);
    premultipliedBlending(pass);
    attachTexture(pass);

    Ogre::MaterialPtr plane = materials.create(PLANE_MATERIAL, Ogre::RGN_DEFAULT);
    Ogre::Pass* planePass = plane->getTechnique(0)->getPass(0);
    planePass->setLightingEnabled(false);
    planePass->setCullingMode(Ogre::CULL_NONE);
    premultipliedBlending(planePass);
    Ogre::TextureUnitState* unit = planePass->createTextureUnitState(TEXTURE);
    unit->setTextureFiltering(Ogre::TFO_ANISOTROPIC);
    unit->setTextureAnisotropy(4);

    Ogre::OverlayManager& overlays = Ogre::OverlayManager::getSingleton();
    panel = static_cast<Ogre::OverlayContainer*>(overlays.createOverlayElement("Panel", PANEL));
    panel->setMetricsMode(Ogre::GMM_PIXELS);
    panel->setMaterialName(MATERIAL);
    panel->setDimensions(width, height);
    panel->setPosition(0, 0);
    overlay = overlays.create(OVERLAY);
    overlay->add2D(panel);
    overlay->show();
}

void WebPageUI::copyCurrentView()
{
    if (!currentView)
        return;
    writeTexture(
        [this](unsigned char* data, int rowSpan, int) { currentView->render(data, rowSpan, 4); });
    if (flow)
        flow->pageCopied(currentViewName);
}

bool WebPageUI::frameStarted(const Ogre::FrameEvent&)
{
    if (currentView && currentView->isDirty())
        copyCurrentView();
    // Which page the player sees once it has loaded, for whoever reads the log to find out why a
    // menu looks wrong (and for scripts that drive the game).
    if (currentView && currentViewName != viewOnScreen && !currentView->isLoading()) {
        viewOnScreen = currentViewName;
        Ogre::LogManager::getSingleton().logMessage("Web view on screen: " + viewOnScreen);
    }
    core->update();
    if (flow)
        flow->pagesUpdated();
    return true;
}

void WebPageUI::windowResized(Ogre::RenderWindow* resized)
{
    Ogre::Viewport* viewport = resized ? resized->getViewport(0) : nullptr;
    if (!viewport)
        return;
    width = viewport->getActualWidth();
    height = viewport->getActualHeight();
    Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().getByName(MATERIAL);
    Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
    pass->removeAllTextureUnitStates();
    Ogre::TextureManager::getSingleton().remove(TEXTURE, Ogre::RGN_DEFAULT);
    createTexture();
    // A new texture holds whatever the driver gave it: clear it and put the page's last picture
    // in before it is ever shown.
    fillTexture(0);
    copyCurrentView();
    attachTexture(pass);
    if (panel)
        panel->setDimensions(width, height);
    for (auto& entry : views)
        entry.second->resize(width, height);
    core->update();
}

// --- Input -------------------------------------------------------------------------------------

bool WebPageUI::mouseMoved(const OIS::MouseEvent& e)
{
    if (!currentView)
        return true;
    if (e.state.Z.rel != 0)
        currentView->injectMouseWheel(e.state.Z.rel / 40);
    else
        movePointer(e.state.X.abs, e.state.Y.abs);
    return true;
}

// OIS reports a move only after the buttons of the same batch of events: a click made right
// after moving must land where the pointer is now, not where the last move left it.
void WebPageUI::catchUpPointer(const OIS::MouseEvent& e)
{
    if (e.state.X.abs != pointerX || e.state.Y.abs != pointerY)
        movePointer(e.state.X.abs, e.state.Y.abs);
}

void WebPageUI::movePointer(int x, int y)
{
    pointerX = x;
    pointerY = y;
    currentView->injectMouseMove(x, y);
}

bool WebPageUI::mousePressed(const OIS::MouseEvent& e, OIS::MouseButtonID id)
{
    if (currentView && id == OIS::MB_Left) {
        catchUpPointer(e);
        currentView->injectMouseDown(WebView::LEFT);
    }
    return true;
}

bool WebPageUI::mouseReleased(const OIS::MouseEvent& e, OIS::MouseButtonID id)
{
    if (currentView && id == OIS::MB_Left) {
        catchUpPointer(e);
        currentView->injectMouseUp(WebView::LEFT);
        if (editors)
            editors->mouseReleased(pointerX, pointerY);
    }
    return true;
}

bool WebPageUI::keyPressed(const OIS::KeyEvent&)
{
    return true;
}

bool WebPageUI::keyReleased(const OIS::KeyEvent& e)
{
    switch (InputActions::current().forKey(e.key)) {
    case InputActions::Action::HidePages:
        showView("empty");
        break;
    case InputActions::Action::StartPage:
        showView("start");
        break;
    case InputActions::Action::PageZoomIn:
        if (currentView)
            currentView->zoomIn();
        break;
    case InputActions::Action::PageZoomOut:
        if (currentView)
            currentView->zoomOut();
        break;
    case InputActions::Action::Chat:
        // A text field with focus gets its key; the chat opens only on the game's own page,
        // where it can also be sent or left again.
        if (currentViewName != "game" || (currentView && currentView->hasTextFocus()))
            break;
        runScript("game", "enableSend()");
        runScript("game", "window.frames['frameChatMessage'].setFocus();");
        runScript("game", "window.frames['frameChatMessage'].yPressed();");
        suspendKeys();
        break;
    default:
        break;
    }
    return true;
}

void WebPageUI::receiveKeyMessage(const KeyMessage& key)
{
    if (currentView)
        currentView->injectKeyboardEvent(key);
    // The menu key (Escape) leaves the chat without sending: the page closes its field, the game
    // gets its keys.
    if (typing && key.kind == KeyMessage::KEY_DOWN &&
        InputActions::current().forKey(static_cast<OIS::KeyCode>(key.keyCode)) ==
            InputActions::Action::Menu) {
        runScript("game", "disableSend()");
        resumeKeys();
    }
}

void WebPageUI::suspendKeys()
{
    typing = true;
    if (OISControllerManagerImp* imp = OISControllerManagerImp::current())
        imp->setKeyboardBlocked(true);
}

void WebPageUI::resumeKeys()
{
    if (!typing)
        return;
    typing = false;
    if (OISControllerManagerImp* imp = OISControllerManagerImp::current())
        imp->setKeyboardBlocked(false);
}

// --- Callbacks ---------------------------------------------------------------------------------

const std::vector<WebPageUI::Callback>& WebPageUI::callbacks()
{
    // Compared in this order; the first equal name acts. Most only show another page.
    static const std::vector<Callback> table = {
        {"begin_singlePlayer", &WebPageUI::beginSinglePlayer},
        {"begin_saveGame", nullptr},
        {"begin_loadGame", nullptr},
        {"begin_editor", nullptr, "menuEditor"},
        {"begin_options", nullptr, "startOptions"},
        {"menu_openStart", &WebPageUI::openInGameMenu},
        {"single_back", nullptr, "start"},
        {"menu_startServer", &WebPageUI::startServer},
        {"menu_joinServer", &WebPageUI::joinServer},
        {"menu_closeEditor", nullptr, "game"},
        {"menu_exit", &WebPageUI::exitGame},
        {"startLevel", &WebPageUI::startLevel},
        {"menuAfterGameOver", nullptr, "start"},
        {"begin_backToGame", &WebPageUI::backToGame},
        {"multiplayer_start", &WebPageUI::multiplayerStart},
        {"multiplayer_back", &WebPageUI::multiplayerBack},
        {"multiplayer_ready", &WebPageUI::multiplayerReady},
        {"multiplayer_unready", &WebPageUI::multiplayerUnready},
        {"joinmultiplayer_back", nullptr, "start"},
        {"joinmultiplayer_ready", &WebPageUI::joinReady},
        {"joinmultiplayer_unready", &WebPageUI::joinUnready},
        {"joinmultiplayer_joinServer", &WebPageUI::joinConnect},
        {"sendChatMessage", &WebPageUI::sendChatMessage},
        {"isTyping", &WebPageUI::startTyping},
        {"editor_back", &WebPageUI::editorBack},
        {"open_backToEditor", nullptr, "menuEditor"},
    };
    return table;
}

void WebPageUI::onCallback(WebView*, const std::string& name, const Arguments& arguments)
{
    if (editors && editors->handle(name, arguments))
        return;
    for (const Callback& callback : callbacks())
        if (name == callback.name) {
            if (callback.action)
                (this->*callback.action)(arguments);
            else if (callback.shows)
                showView(callback.shows);
            return;
        }
}

void WebPageUI::fillLevelList(const std::string& view)
{
    // The levels the factory found in the level folder at start-up: the ones it can build.
    ObjectFactory* factory = ObjectFactory::getSingletonPtr();
    auto* lua = factory ? dynamic_cast<LuaObjectFactoryImp*>(factory->imp) : nullptr;
    if (!lua)
        return;
    for (const std::string& level : lua->getLevelNames()) {
        setViewProperty(view, "level", level);
        runScript(view, "addLevel()");
    }
}

void WebPageUI::beginSinglePlayer(const Arguments&)
{
    // Filled each time it opens; the page lists each name once.
    fillLevelList("startSinglePlayer");
    showView("startSinglePlayer");
}

void WebPageUI::startServer(const Arguments&)
{
    if (flow)
        flow->openHostLobby();
    showView("startCreateMultiPlayer");
}

void WebPageUI::joinServer(const Arguments&)
{
    if (flow)
        flow->openJoinLobby();
    showView("startJoinMultiPlayer");
}

void WebPageUI::exitGame(const Arguments&)
{
    // The loop ends after this frame.
    if (quit)
        quit();
}

void WebPageUI::startLevel(const Arguments& arguments)
{
    if (!arguments.empty() && flow)
        flow->startLevel(arguments[0]);
}

void WebPageUI::multiplayerStart(const Arguments&)
{
    if (flow)
        flow->startHostedGame();
}

void WebPageUI::multiplayerBack(const Arguments&)
{
    if (flow)
        flow->leaveHostLobby();
    showView("start");
}

void WebPageUI::multiplayerReady(const Arguments& arguments)
{
    if (!arguments.empty() && flow)
        flow->hostReady(arguments[0]);
}

void WebPageUI::multiplayerUnready(const Arguments&)
{
    if (flow)
        flow->hostUnready();
}

void WebPageUI::joinReady(const Arguments&)
{
    if (flow)
        flow->joinerReady();
}

void WebPageUI::joinUnready(const Arguments&)
{
    if (flow)
        flow->joinerUnready();
}

void WebPageUI::joinConnect(const Arguments& arguments)
{
    if (!arguments.empty() && flow)
        flow->connect(arguments[0]);
}

void WebPageUI::sendChatMessage(const Arguments& arguments)
{
    if (arguments.empty())
        return;
    const std::string& line = arguments[0];
    Log::info() << "chatMessage" << line << std::endl;
    runScript("game", "disableSend()");
    runScript("game", "scrollToEnd()");
    if (NetworkManager* net = network())
        net->sendChat(line);
    NetworkEvent local(NetworkEvent::CHAT, line);
    chatReceived(&local);
    resumeKeys();
}

void WebPageUI::startTyping(const Arguments&)
{
    suspendKeys();
}

void WebPageUI::editorBack(const Arguments&)
{
    showView(isGameStarted() ? "startBack" : "start");
}

// --- Playing -----------------------------------------------------------------------------------

bool WebPageUI::isGameStarted() const
{
    return flow && flow->isGameStarted();
}

void WebPageUI::unloadLevel()
{
    if (flow)
        flow->unloadLevel();
}

void WebPageUI::openInGameMenu(const Arguments&)
{
    showView("startBack");
    if (flow)
        flow->setMenuOpen(true);
}

void WebPageUI::backToGame(const Arguments&)
{
    showView("game");
    if (flow)
        flow->setMenuOpen(false);
}

// --- HUD and chat ------------------------------------------------------------------------------

void WebPageUI::followPlayer(Character& player)
{
    player.addEventListener(CharacterChangedEvent::HEALTH_CHANGED, this, &WebPageUI::healthChanged);
    player.addEventListener(CharacterChangedEvent::MANA_CHANGED, this, &WebPageUI::manaChanged);
    player.addEventListener(CharacterChangedEvent::LIFE_LOST, this, &WebPageUI::livesChanged);
    player.addEventListener(CharacterChangedEvent::LIFE_CHANGED, this, &WebPageUI::livesChanged);
    writeManaAndHealth(player);
    runScript(currentViewName, ScriptText::livesScript(player.getLives()));
}

void WebPageUI::writeManaAndHealth(const Character& player)
{
    runScript(currentViewName, ScriptText::manaScript(player.getMana()));
    runScript(currentViewName, ScriptText::healthScript(player.getHealth()));
}

void WebPageUI::healthChanged(Event* e)
{
    runScript(currentViewName, ScriptText::healthScript(eventValue(e)));
}

void WebPageUI::manaChanged(Event* e)
{
    runScript(currentViewName, ScriptText::manaScript(eventValue(e)));
}

void WebPageUI::livesChanged(Event* e)
{
    runScript(currentViewName, ScriptText::livesScript(eventValue(e)));
}

void WebPageUI::remoteChatReceived(Event* e)
{
    // The page shows the line; the console says it came, for whoever checks a network game.
    Log::info() << "Chat from the other player: " << eventMessage(e) << std::endl;
    chatReceived(e);
}

void WebPageUI::chatReceived(Event* e)
{
    callScript(currentViewName, "window.frames['frameChat'].addChat(line)",
               {{"line", eventMessage(e)}});
}

} // namespace Lumbra
