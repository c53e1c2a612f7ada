#pragma once
#include "ui/WebCore.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

typedef struct _WebKitWebContext WebKitWebContext;

namespace Lumbra {

class WebKitWebView;

// The web core over WebKitGTK 4.1. Its views render off-screen and share one web process: the
// first view owns the process, every later view is created as its related view.
//
// GTK is initialised here when nobody did so before, without letting it change the C locale; it
// needs an X display.
class WebKitWebCore : public WebCore {
public:
    // Throws std::runtime_error when there is no X display.
    WebKitWebCore();
    ~WebKitWebCore() override;
    WebKitWebCore(const WebKitWebCore&) = delete;
    WebKitWebCore& operator=(const WebKitWebCore&) = delete;

    WebView* createWebView(int width, int height) override;
    void setBaseDirectory(const std::string& directory) override;
    void setCustomResponsePage(int status, const std::string& page) override;
    void update() override;

    // The file of page, resolved below the base directory; empty when it would leave it.
    std::string resolvePage(const std::string& page) const;
    // The file shown for status, or empty when none was set or it does not exist.
    std::string responsePageFile(int status) const;
    // Whether a page may go to uri: local files below the base directory and about: pages.
    bool allowsNavigation(const std::string& uri) const;

    // Pages load one after another, in the order asked for: the first page the game shows is not
    // slowed by the dozen loading behind it. A view asking again replaces its waiting request.
    void requestLoad(WebKitWebView* view, const std::string& file);
    // The view's load ended (loaded or failed for good): the next one starts.
    void loadEnded(WebKitWebView* view);

private:
    void startNextLoad();

    WebKitWebView* loadingView_ = nullptr;
    std::int64_t loadStarted_ = 0; // monotonic microseconds
    std::deque<std::pair<WebKitWebView*, std::string>> waitingLoads_;
    WebKitWebContext* context_ = nullptr;
    std::string baseDirectory_;
    std::map<int, std::string> responsePages_;
    std::vector<std::unique_ptr<WebKitWebView>> views_;
};

} // namespace Lumbra
