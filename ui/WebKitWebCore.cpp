#include "ui/WebKitWebCore.h"

#include "ui/WebKitWebView.h"

#include <webkit2/webkit2.h>

#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// At most this many GLib sources run per update, so that a busy page cannot hold a frame.
const int maxIterationsPerUpdate = 50;

void initialiseGtk()
{
    if (gdk_display_get_default())
        return;
    // GTK would otherwise set the C locale from the environment, and the game's number
    // formatting with it. It may be called only once, before the first initialisation.
    static bool localeKept = false;
    if (!localeKept) {
        gtk_disable_setlocale();
        localeKept = true;
    }
    gdk_set_allowed_backends("x11");
    // Off-screen pages have nothing to offer a screen reader; the accessibility bridge would only
    // look for its bus at start.
    g_setenv("NO_AT_BRIDGE", "1", FALSE);
    const char* display = g_getenv("DISPLAY");
    if (!display || !*display)
        throw std::runtime_error("The HTML interface needs an X display: DISPLAY is not set");
    if (!gtk_init_check(nullptr, nullptr))
        throw std::runtime_error(std::string("The HTML interface needs an X display: cannot open "
                                             "display ") +
                                 display);
}

fs::path canonicalPath(const fs::path& path)
{
    std::error_code error;
    fs::path result = fs::weakly_canonical(fs::absolute(path, error), error);
    return error ? path.lexically_normal() : result;
}

bool isBelow(const fs::path& file, const fs::path& directory)
{
    fs::path relative = file.lexically_relative(directory);
    return !relative.empty() && *relative.begin() != ".." && relative != ".";
}

// The path part of a URI, without query or fragment.
std::string withoutQuery(const std::string& uri)
{
    return uri.substr(0, uri.find_first_of("?#"));
}

} // namespace

namespace Lumbra {

WebKitWebCore::WebKitWebCore()
{
    initialiseGtk();
    // Without a GPU, Skia's CPU rasteriser was the cheaper path; a setting from outside wins.
    g_setenv("WEBKIT_SKIA_ENABLE_CPU_RENDERING", "1", FALSE);
    // Ephemeral: the pages keep nothing on disk.
    context_ = webkit_web_context_new_ephemeral();
    webkit_web_context_set_cache_model(context_, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
    baseDirectory_ = canonicalPath(fs::current_path()).string();
}

WebKitWebCore::~WebKitWebCore()
{
    waitingLoads_.clear();
    loadingView_ = nullptr;
    // Later views relate to the first: destroy them first.
    while (!views_.empty())
        views_.pop_back();
    g_object_unref(context_);
}

WebView* WebKitWebCore::createWebView(int width, int height)
{
    GtkWidget* related = views_.empty() ? nullptr : views_.front()->webWidget();
    views_.push_back(std::make_unique<WebKitWebView>(*this, context_, related, width, height));
    return views_.back().get();
}

void WebKitWebCore::setBaseDirectory(const std::string& directory)
{
    baseDirectory_ = canonicalPath(directory).string();
}

void WebKitWebCore::setCustomResponsePage(int status, const std::string& page)
{
    responsePages_[status] = page;
}

void WebKitWebCore::requestLoad(WebKitWebView* view, const std::string& file)
{
    for (auto it = waitingLoads_.begin(); it != waitingLoads_.end(); ++it)
        if (it->first == view) {
            it->second = file;
            return;
        }
    if (!loadingView_ || loadingView_ == view) {
        loadingView_ = view;
        loadStarted_ = g_get_monotonic_time();
        view->load(file);
        return;
    }
    waitingLoads_.emplace_back(view, file);
}

void WebKitWebCore::loadEnded(WebKitWebView* view)
{
    if (view != loadingView_)
        return;
    loadingView_ = nullptr;
    startNextLoad();
}

void WebKitWebCore::startNextLoad()
{
    if (waitingLoads_.empty())
        return;
    auto next = waitingLoads_.front();
    waitingLoads_.pop_front();
    loadingView_ = next.first;
    loadStarted_ = g_get_monotonic_time();
    next.first->load(next.second);
}

void WebKitWebCore::update()
{
    // A load that never ends (a crashed web process) must not hold every later page back.
    if (loadingView_ && g_get_monotonic_time() - loadStarted_ > 10 * G_USEC_PER_SEC) {
        loadingView_ = nullptr;
        startNextLoad();
    }
    for (int i = 0; i < maxIterationsPerUpdate && g_main_context_iteration(nullptr, FALSE); ++i) {}
}

std::string WebKitWebCore::resolvePage(const std::string& page) const
{
    if (page.empty())
        return {};
    fs::path base(baseDirectory_);
    fs::path file = canonicalPath(base / fs::path(page));
    return isBelow(file, base) ? file.string() : std::string();
}

std::string WebKitWebCore::responsePageFile(int status) const
{
    auto found = responsePages_.find(status);
    if (found == responsePages_.end())
        return {};
    std::string file = resolvePage(found->second);
    std::error_code error;
    return !file.empty() && fs::is_regular_file(file, error) ? file : std::string();
}

bool WebKitWebCore::allowsNavigation(const std::string& uri) const
{
    if (uri.rfind("about:", 0) == 0)
        return true;
    std::string location = withoutQuery(uri);
    gchar* host = nullptr;
    gchar* filename = g_filename_from_uri(location.c_str(), &host, nullptr);
    bool local = filename && (!host || g_strcmp0(host, "localhost") == 0);
    bool allowed = local && isBelow(canonicalPath(filename), fs::path(baseDirectory_));
    g_free(host);
    g_free(filename);
    return allowed;
}

} // namespace Lumbra
