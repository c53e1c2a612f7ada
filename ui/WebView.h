#pragma once
#include <string>
#include <utility>
#include <vector>

namespace Lumbra {

class WebViewListener;

// A key as the page receives it: the OIS key code, and for a press the character it types
// (0 for none). Both a press and a release are sent; the page types the text of the press.
struct KeyMessage {
    enum Kind { KEY_DOWN, KEY_UP };
    Kind kind = KEY_DOWN;
    int keyCode = 0;
    unsigned int text = 0;
};

// One off-screen HTML page of the engine's web view layer: it renders into a caller's 32-bit
// buffer (premultiplied BGRA, the byte order of Ogre's A8R8G8B8), runs scripts, takes mouse and
// key input and calls its listener back for the callbacks its page may use.
//
// Scripts, properties and calls made while a page is still loading wait for it and then run in
// the order they were made, in the new page.
class WebView {
public:
    enum MouseButton { LEFT, MIDDLE, RIGHT };
    using Arguments = std::vector<std::pair<std::string, std::string>>;

    virtual ~WebView() = default;

    // page: relative to the core's base directory.
    virtual void loadFile(const std::string& page) = 0;
    virtual void setTransparent(bool transparent) = 0;
    // Lets the page's script call `engine.<name>(...)`; calls of other names are dropped.
    virtual void setCallback(const std::string& name) = 0;
    virtual void setListener(WebViewListener* listener) = 0;

    // The game's own script text.
    virtual void executeJavascript(const std::string& script) = 0;
    // Runs body with each argument bound to its name as a string value: outside text reaches the
    // page this way and is never parsed as script.
    virtual void callJavascript(const std::string& body, const Arguments& arguments) = 0;
    // window[name] = value, value as a string.
    virtual void setProperty(const std::string& name, const std::string& value) = 0;

    // From loadFile until the page has loaded.
    virtual bool isLoading() const = 0;
    // True when the page repainted since the last render.
    virtual bool isDirty() const = 0;
    // Copies the page into dest, rowSpan bytes per row, depth bytes per pixel (4), and clears
    // the dirty flag. Rows and columns beyond the page are left alone.
    virtual void render(unsigned char* dest, int rowSpan, int depth) = 0;
    virtual void resize(int width, int height) = 0;
    virtual int getWidth() const = 0;
    virtual int getHeight() const = 0;

    virtual void injectMouseMove(int x, int y) = 0;
    virtual void injectMouseDown(MouseButton button) = 0;
    virtual void injectMouseUp(MouseButton button) = 0;
    // In steps: positive scrolls up.
    virtual void injectMouseWheel(int delta) = 0;
    virtual void injectKeyboardEvent(const KeyMessage& key) = 0;

    // A page out of sight still loads and runs its scripts but need not paint, and the engine
    // may give back what painting it takes.
    virtual void setVisible(bool visible) = 0;

    virtual void zoomIn() = 0;
    virtual void zoomOut() = 0;
    // True while a text field or text area of the page (or of one of its frames) has focus.
    virtual bool hasTextFocus() const = 0;
};

} // namespace Lumbra
