#pragma once
#include "ui/WebView.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

typedef struct _GtkWidget GtkWidget;
typedef struct _WebKitWebContext WebKitWebContext;
typedef struct _WebKitUserContentManager WebKitUserContentManager;

namespace Lumbra {

class WebKitWebCore;

// A WebKitGTK page in an off-screen window that draws into an image surface of its own, so a
// render is a memory copy. The page reaches the game through the `engine` object that a script
// injected into every frame defines: `engine.name(a, b)` posts its name and String(a), String(b)
// through the "engine" message handler; messages arrive while GLib is pumped.
class WebKitWebView : public WebView {
public:
    // The first view of a core gets the core's context; later ones relate to the first view so
    // that all share one web process.
    WebKitWebView(WebKitWebCore& core, WebKitWebContext* context, GtkWidget* relatedView, int width,
                  int height);
    ~WebKitWebView() override;
    WebKitWebView(const WebKitWebView&) = delete;
    WebKitWebView& operator=(const WebKitWebView&) = delete;

    void loadFile(const std::string& page) override;
    void setTransparent(bool transparent) override;
    void setCallback(const std::string& name) override;
    void setListener(WebViewListener* listener) override;

    void executeJavascript(const std::string& script) override;
    void callJavascript(const std::string& body, const Arguments& arguments) override;
    void setProperty(const std::string& name, const std::string& value) override;

    bool isLoading() const override { return loading_; }
    bool isDirty() const override { return dirty_; }
    void render(unsigned char* dest, int rowSpan, int depth) override;
    void resize(int width, int height) override;
    int getWidth() const override { return width_; }
    int getHeight() const override { return height_; }

    void injectMouseMove(int x, int y) override;
    void injectMouseDown(MouseButton button) override;
    void injectMouseUp(MouseButton button) override;
    void injectMouseWheel(int delta) override;
    void injectKeyboardEvent(const KeyMessage& key) override;

    void setVisible(bool visible) override;
    void zoomIn() override;
    void zoomOut() override;
    bool hasTextFocus() const override { return textFocus_; }

    // The WebKitWebView widget, for relating later views to this one.
    GtkWidget* webWidget() const { return web_; }

    // Starts loading file now; the core calls it when the view's turn comes.
    void load(const std::string& file);

private:
    void zoomBy(double step);
    struct Signals;
    friend struct Signals;

    void runWhenLoaded(std::function<void()> call);
    void loadFinished(const std::string& uri);
    void loadFailed(const std::string& uri);
    void receive(const std::vector<std::string>& message);
    void damaged();
    void sendButton(bool press, MouseButton button);

    WebKitWebCore& core_;
    GtkWidget* window_ = nullptr;
    GtkWidget* web_ = nullptr;
    WebKitUserContentManager* content_ = nullptr;
    WebViewListener* listener_ = nullptr;
    std::set<std::string> callbacks_;

    std::string page_;
    // The URI loadFile asked for: calls wait until it has finished loading.
    std::string expectedUri_;
    bool loading_ = false;
    std::vector<std::function<void()>> pending_;

    int width_;
    int height_;
    bool dirty_ = false;
    bool textFocus_ = false;

    int mouseX_ = 0;
    int mouseY_ = 0;
    unsigned int buttonState_ = 0;
    unsigned int modifierState_ = 0;
    // The key value each held key was pressed as, so that its release matches.
    std::map<int, unsigned int> heldKeys_;
};

} // namespace Lumbra
