/*
 * Draws off-screen web pages over the 3D scene. The constructor starts the HTML engine, then
 * builds a window-sized texture, two materials that use it and a full-window overlay panel.
 * createView() must come before the other calls for a name, because getView() returns null for an
 * unknown one and they then do nothing. showView() picks the current page, and copyCurrentView()
 * moves its pixels into the texture on a switch, on a repaint seen by update(), and in resize().
 * Texture and materials are found by name, so setup, resize and teardown share the same constants.
 */
#include "ui/PageViews.h"

#include "base/Config.h"
#include "base/HostSystem.h"
#include "ui/WebCore.h"
#include "ui/WebKitWebCore.h"
#include "ui/WebViewListener.h"

#include <OGRE/OgreHardwarePixelBuffer.h>
#include <OGRE/OgreLogManager.h>
#include <OGRE/OgreMaterialManager.h>
#include <OGRE/OgrePass.h>
#include <OGRE/OgreRenderWindow.h>
#include <OGRE/OgreSceneManager.h>
#include <OGRE/OgreTechnique.h>
#include <OGRE/OgreTextureManager.h>
#include <OGRE/OgreViewport.h>
#include <OGRE/Overlay/OgreOverlay.h>
#include <OGRE/Overlay/OgreOverlayContainer.h>
#include <OGRE/Overlay/OgreOverlayManager.h>
#include <OGRE/Overlay/OgreOverlaySystem.h>

#include <cstring>

namespace Lumbra {

namespace {

const char* const TEXTURE = "webTexture";
const char* const MATERIAL = "webMaterial";
const char* const PLANE_MATERIAL = "webPlaneMaterial";
const char* const PANEL = "webPanel";
const char* const OVERLAY = "webOverlay";

// The view pixels are premultiplied: the overlay adds them over the scene as they are.
void premultipliedBlending(Ogre::Pass* pass)
{
    // The result is source + scene * (1 - alpha). Half-transparent red is stored as 128,0,0 with
    // alpha 128, so it adds 128 as it stands and keeps about half of the scene; scaling by alpha
    // again would darken it. A pixel of all zeros leaves the scene untouched.
    pass->setSceneBlending(Ogre::SBF_ONE, Ogre::SBF_ONE_MINUS_SOURCE_ALPHA);
}

} // namespace

PageViews::PageViews(Ogre::RenderWindow* window, Ogre::SceneManager* sceneManager,
                     WebViewListener& listener, WebCore* webCore)
    : sceneManager(sceneManager), listener(listener)
{
    // Without a window the 800 by 600 defaults from the class stay in force.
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

    // The overlay manager comes with the overlay system, so one is made here only if the program
    // has none yet; createMaterialsAndOverlay() needs it to exist.
    if (!Ogre::OverlayManager::getSingletonPtr())
        ownOverlaySystem = new Ogre::OverlaySystem();
    if (sceneManager && Ogre::OverlaySystem::getSingletonPtr())
        sceneManager->addRenderQueueListener(Ogre::OverlaySystem::getSingletonPtr());
    createTexture();
    // Every byte at 255 is opaque white, which covers the scene until the first page is copied.
    fillTexture(0xFF);
    createMaterialsAndOverlay();
}

PageViews::~PageViews()
{
    // The map holds plain pointers, so clearing it deletes no view; it and currentView are emptied
    // before the engine goes so that neither is left dangling.
    views.clear();
    currentView = nullptr;
    delete core;
    core = nullptr;

    // Taken down from the user to the used: overlay, panel, materials, texture, and last the
    // overlay system, whose deletion takes its overlay manager with it.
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

void PageViews::createView(const std::string& name)
{
    if (views.count(name))
        return;
    WebView* view = core->createWebView(width, height);
    view->loadFile("error/empty.html");
    view->setListener(&listener);
    view->zoomOut();
    // Out of sight until shown: a dozen pages painting unseen would cost memory and time.
    view->setVisible(false);
    views[name] = view;
}

WebView* PageViews::getView(const std::string& name) const
{
    auto it = views.find(name);
    return it == views.end() ? nullptr : it->second;
}

void PageViews::loadPage(const std::string& name, const std::string& page)
{
    if (WebView* view = getView(name)) {
        view->loadFile(page);
        view->setTransparent(true);
    }
}

void PageViews::registerCallback(const std::string& name, const std::string& callback)
{
    if (WebView* view = getView(name))
        view->setCallback(callback);
}

void PageViews::makeTransparent(const std::string& name)
{
    if (WebView* view = getView(name))
        view->setTransparent(true);
}

void PageViews::showView(const std::string& name)
{
    WebView* view = getView(name);
    if (!view)
        return;
    // A page shown before and not repainted since is not dirty, yet the texture holds another
    // page: a switch always copies.
    const bool switched = view != currentView;
    // The old page is hidden before the new one is made visible, so the two do not paint side by
    // side. On the first call there is no old page to hide.
    if (switched) {
        if (currentView)
            currentView->setVisible(false);
        view->setVisible(true);
    }
    currentView = view;
    currentViewName = name;
    if (switched || currentView->isDirty())
        copyCurrentView();
}

void PageViews::runScript(const std::string& name, const std::string& script)
{
    if (WebView* view = getView(name))
        view->executeJavascript(script);
}

void PageViews::callScript(const std::string& name, const std::string& body,
                           const WebView::Arguments& arguments)
{
    if (WebView* view = getView(name))
        view->callJavascript(body, arguments);
}

void PageViews::setViewProperty(const std::string& name, const std::string& property,
                                const std::string& value)
{
    if (WebView* view = getView(name))
        view->setProperty(property, value);
}

// --- Texture and overlay -----------------------------------------------------------------------

void PageViews::createTexture()
{
    Ogre::TextureManager::getSingleton().createManual(TEXTURE, Ogre::RGN_DEFAULT, Ogre::TEX_TYPE_2D,
                                                      width, height, 0, Ogre::PF_A8R8G8B8,
                                                      Ogre::TU_DYNAMIC_WRITE_ONLY_DISCARDABLE);
}

template <typename Write>
void PageViews::writeTexture(Write write)
{
    Ogre::TexturePtr texture = Ogre::TextureManager::getSingleton().getByName(TEXTURE);
    if (!texture)
        return;
    // Discarding: the whole texture is written each time, so the old pixels need not be kept.
    Ogre::HardwarePixelBufferSharedPtr buffer = texture->getBuffer(0, 0);
    buffer->lock(Ogre::HardwareBuffer::HBL_DISCARD);
    const Ogre::PixelBox& box = buffer->getCurrentLock();
    // rowPitch counts pixels and may exceed the width. A row of 800 pixels padded to 832 spans 832
    // * 4 = 3328 bytes, so writers must step by this span and not by width * 4.
    write(static_cast<unsigned char*>(box.data), static_cast<int>(box.rowPitch) * 4,
          static_cast<int>(box.getHeight()));
    buffer->unlock();
}

void PageViews::fillTexture(unsigned char value)
{
    writeTexture([value](unsigned char* data, int rowSpan, int rows) {
        // Fills any row padding too; 3328 bytes by 600 rows makes 1,996,800 bytes. The cast turns
        // the product into a std::size_t, so it is not computed in int.
        std::memset(data, value, static_cast<std::size_t>(rowSpan) * rows);
    });
}

void PageViews::attachTexture(Ogre::Pass* pass)
{
    // Texture and panel have the same size, one texel per screen pixel, so filtering could only
    // blur the page.
    pass->createTextureUnitState(TEXTURE)->setTextureFiltering(Ogre::FO_NONE, Ogre::FO_NONE,
                                                               Ogre::FO_NONE);
}

void PageViews::createMaterialsAndOverlay()
{
    Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
    Ogre::MaterialPtr material = materials.create(MATERIAL, Ogre::RGN_DEFAULT);
    Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
    // The panel is flat and lies over the scene, so depth must neither hide it nor be changed by
    // it.
    pass->setDepthCheckEnabled(false);
    pass->setDepthWriteEnabled(false);
    pass->setLightingEnabled(false);
    premultipliedBlending(pass);
    attachTexture(pass);

    Ogre::MaterialPtr plane = materials.create(PLANE_MATERIAL, Ogre::RGN_DEFAULT);
    Ogre::Pass* planePass = plane->getTechnique(0)->getPass(0);
    planePass->setLightingEnabled(false);
    // Unlike the overlay's material, this one keeps the depth test, shows from both sides and
    // filters anisotropically, as suits a surface seen at an angle.
    planePass->setCullingMode(Ogre::CULL_NONE);
    premultipliedBlending(planePass);
    Ogre::TextureUnitState* unit = planePass->createTextureUnitState(TEXTURE);
    unit->setTextureFiltering(Ogre::TFO_ANISOTROPIC);
    unit->setTextureAnisotropy(4);

    Ogre::OverlayManager& overlays = Ogre::OverlayManager::getSingleton();
    panel = static_cast<Ogre::OverlayContainer*>(overlays.createOverlayElement("Panel", PANEL));
    // Pixel metrics put the dimensions below in the same units as width and height; Ogre's default
    // is relative, where 1.0 is the whole screen.
    panel->setMetricsMode(Ogre::GMM_PIXELS);
    panel->setMaterialName(MATERIAL);
    panel->setDimensions(width, height);
    panel->setPosition(0, 0);
    overlay = overlays.create(OVERLAY);
    overlay->add2D(panel);
    overlay->show();
}

void PageViews::copyCurrentView()
{
    if (!currentView)
        return;
    writeTexture(
        [this](unsigned char* data, int rowSpan, int) { currentView->render(data, rowSpan, 4); });
    if (onCopied)
        onCopied(currentViewName);
}

void PageViews::update()
{
    // Copied before the engine runs, so what core->update() paints below reaches the texture at
    // the next update().
    if (currentView && currentView->isDirty())
        copyCurrentView();
    // Which page the player sees once it has loaded, for whoever reads the log to find out why a
    // menu looks wrong (and for scripts that drive the game).
    if (currentView && currentViewName != viewOnScreen && !currentView->isLoading()) {
        viewOnScreen = currentViewName;
        Ogre::LogManager::getSingleton().logMessage("Web view on screen: " + viewOnScreen);
    }
    core->update();
}

void PageViews::resize(Ogre::RenderWindow* resized)
{
    Ogre::Viewport* viewport = resized ? resized->getViewport(0) : nullptr;
    if (!viewport)
        return;
    width = viewport->getActualWidth();
    height = viewport->getActualHeight();
    Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().getByName(MATERIAL);
    Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
    // The pass must let go of the old texture first: the new one is created under the same name,
    // and attachTexture() below looks it up again.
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
    // A repaint at the new size goes into the texture through the dirty check in update().
    for (auto& entry : views)
        entry.second->resize(width, height);
    core->update();
}

} // namespace Lumbra
