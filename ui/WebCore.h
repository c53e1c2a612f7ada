#pragma once
#include <string>

namespace Lumbra {

class WebView;

// The HTML engine behind the web views: creates them, resolves page files and runs its own work
// when pumped. Everything happens on the calling thread.
class WebCore {
public:
    virtual ~WebCore() = default;
    // The core owns the view; it lives until the core goes.
    virtual WebView* createWebView(int width, int height) = 0;
    // Page files are found here; pages may load only files below it.
    virtual void setBaseDirectory(const std::string& directory) = 0;
    // Shown instead of a page file that does not exist (status 404).
    virtual void setCustomResponsePage(int status, const std::string& page) = 0;
    // Runs what the engine has to do now, without waiting.
    virtual void update() = 0;
};

} // namespace Lumbra
