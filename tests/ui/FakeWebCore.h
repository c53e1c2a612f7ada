/*
 * Takes the place of the HTML engine without running any page. The core creates and owns the views
 * and hands the game plain pointers to them; each view writes down what the game does to it.
 * Loads, scripts and property changes share one ordered list, while injected input goes to a
 * second one. Tests read or clear these public records and set fields such as the dirty flag or
 * the pixel to steer what the game sees.
 */
#pragma once
// An HTML engine that records what the game asks of its views, for tests of the game's side.
#include "ui/WebCore.h"
#include "ui/WebView.h"
#include "ui/WebViewListener.h"

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace LumbraTest {

class FakeWebView : public Lumbra::WebView {
public:
    FakeWebView(int w, int h) : width(w), height(h) {}

    void loadFile(const std::string& page) override { log("load " + page); }
    void setTransparent(bool) override {}
    void setCallback(const std::string& name) override { callbacks.push_back(name); }
    // Stored only. No method here calls the listener, so a test has to send page callbacks to the
    // game itself.
    void setListener(Lumbra::WebViewListener* l) override { listener = l; }
    void executeJavascript(const std::string& script) override { log(script); }
    // Arguments are added after the body, so "f()" with a pair x and 1 is logged as "f() [x=1]".
    // Without arguments the entry looks just like one from executeJavascript.
    void callJavascript(const std::string& body, const Arguments& arguments) override
    {
        std::string line = body;
        for (const auto& a : arguments)
            line += " [" + a.first + "=" + a.second + "]";
        log(line);
    }
    void setProperty(const std::string& name, const std::string& value) override
    {
        properties[name] = value;
        log("property " + name + "=" + value);
    }
    // A page counts as loaded at once, so code that waits for loading never waits here.
    bool isLoading() const override { return false; }
    bool isDirty() const override { return dirty; }
    // Fills the view with the one test pixel. rowSpan is the bytes per row and depth the bytes per
    // pixel: with 640 and 4, the pixel at x 3, y 2 starts at byte 1292. Four bytes are copied each
    // time, so depth must be at least 4.
    void render(unsigned char* dest, int rowSpan, int depth) override
    {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                std::memcpy(dest + y * rowSpan + x * depth, pixel, 4);
        dirty = false;
        ++renders;
    }
    void resize(int w, int h) override
    {
        width = w;
        height = h;
    }
    int getWidth() const override { return width; }
    int getHeight() const override { return height; }
    void injectMouseMove(int x, int y) override
    {
        input.push_back("move " + std::to_string(x) + "," + std::to_string(y));
    }
    void injectMouseDown(MouseButton b) override { input.push_back("down " + std::to_string(b)); }
    void injectMouseUp(MouseButton b) override { input.push_back("up " + std::to_string(b)); }
    void injectMouseWheel(int delta) override { input.push_back("wheel " + std::to_string(delta)); }
    // Key code 65 with the text "a" going down gives "keydown 65 a"; with no text the last part is
    // left out. The text is cut to a single char.
    void injectKeyboardEvent(const Lumbra::KeyMessage& key) override
    {
        input.push_back(
            std::string(key.kind == Lumbra::KeyMessage::KEY_DOWN ? "keydown " : "keyup ") +
            std::to_string(key.keyCode) +
            (key.text ? std::string(" ") + static_cast<char>(key.text) : ""));
    }
    void setVisible(bool v) override { visible = v; }
    void zoomIn() override { input.push_back("zoomIn"); }
    void zoomOut() override { input.push_back("zoomOut"); }
    bool hasTextFocus() const override { return textFocus; }

    // Everything run or loaded in the page, in order.
    std::vector<std::string> scripts;
    std::vector<std::string> input;
    std::vector<std::string> callbacks;
    // Each property's last value.
    std::map<std::string, std::string> properties;
    Lumbra::WebViewListener* listener = nullptr;
    bool dirty = false;
    bool textFocus = false;
    bool visible = true;
    int renders = 0;
    int width;
    int height;
    unsigned char pixel[4] = {0, 0, 0, 0}; // B, G, R, A

private:
    void log(const std::string& line) { scripts.push_back(line); }
};

class FakeWebCore : public Lumbra::WebCore {
public:
    Lumbra::WebView* createWebView(int width, int height) override
    {
        views.push_back(std::make_unique<FakeWebView>(width, height));
        return views.back().get();
    }
    void setBaseDirectory(const std::string& directory) override { baseDirectory = directory; }
    void setCustomResponsePage(int status, const std::string& page) override
    {
        notFoundStatus = status;
        notFoundPage = page;
    }
    void update() override { ++updates; }

    // Held through pointers, so the views stay where they are when the vector grows and the
    // addresses given to the game remain valid as long as the core lives.
    std::vector<std::unique_ptr<FakeWebView>> views;
    std::string baseDirectory;
    int notFoundStatus = 0;
    std::string notFoundPage;
    int updates = 0;
};

} // namespace LumbraTest
