#pragma once
#include "ui/WebView.h"

#include <functional>
#include <map>
#include <string>

namespace Ogre {
class Overlay;
class OverlayContainer;
class OverlaySystem;
class Pass;
class RenderWindow;
class SceneManager;
} // namespace Ogre

namespace Lumbra {

class WebCore;
class WebViewListener;

// The pages' off-screen views under their short names, and the one on screen: its picture is
// copied into a texture that an overlay lays over the scene whenever it repaints or another page
// takes its place. Only the page on screen paints.
class PageViews {
public:
    // Every view's callbacks go to listener; core is the HTML engine (none: WebKitGTK), owned
    // from here on. Throws when the HTML engine cannot start (no display).
    PageViews(Ogre::RenderWindow* window, Ogre::SceneManager* sceneManager,
              WebViewListener& listener, WebCore* core = nullptr);
    ~PageViews();
    PageViews(const PageViews&) = delete;
    PageViews& operator=(const PageViews&) = delete;

    void createView(const std::string& view);
    void loadPage(const std::string& view, const std::string& page);
    void registerCallback(const std::string& view, const std::string& callback);
    void makeTransparent(const std::string& view);
    // Nothing for a name without a view.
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

    // Once a frame: copies a repainted page, says which page is on screen once it has loaded,
    // and lets the HTML engine run.
    void update();
    // A new texture of the window's size, and every view resized to it.
    void resize(Ogre::RenderWindow* window);

    // Told the view's name each time the current page's picture goes onto the overlay.
    std::function<void(const std::string& view)> onCopied;

private:
    void createTexture();
    // write(data, bytes per row, rows) fills the whole texture.
    template <typename Write>
    void writeTexture(Write write);
    void fillTexture(unsigned char value);
    void attachTexture(Ogre::Pass* pass);
    void createMaterialsAndOverlay();
    void copyCurrentView();

    Ogre::SceneManager* sceneManager;
    WebViewListener& listener;
    WebCore* core = nullptr;
    std::map<std::string, WebView*> views;
    WebView* currentView = nullptr;
    std::string currentViewName;
    std::string viewOnScreen; // the view last logged as shown
    int width = 800;
    int height = 600;

    Ogre::OverlaySystem* ownOverlaySystem = nullptr;
    Ogre::Overlay* overlay = nullptr;
    Ogre::OverlayContainer* panel = nullptr;
};

} // namespace Lumbra
