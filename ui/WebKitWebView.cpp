/*
 * Runs an HTML page in an off-screen GTK window, so that the game can use it as a picture that
 * takes input. A page request goes through the core's queue, which calls back load(); scripts
 * asked for meanwhile wait in pending_ until loadFinished() sees the expected page. Damage events
 * mark the picture dirty, and render() copies the pixels out. Input becomes synthetic GDK events,
 * with held buttons and modifiers tracked here. Calls from the page come back through the injected
 * `engine` object to receive() and the listener. Loads, script results and paints progress while
 * the core's update() pumps GLib.
 */
#include "ui/WebKitWebView.h"

#include "base/Log.h"
#include "ui/WebKitWebCore.h"
#include "ui/WebViewListener.h"

#include <OIS.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <system_error>

namespace {

// Posted by the page script when a text field gains or loses focus; never a callback name the
// page could register, as it starts with a control character.
const char* const focusMessage = "\x01"
                                 "focus";

// Defines `engine` in every frame. Arguments become text here, in the page, so the game sees
// exactly String(value). Frames call their own `engine` or their parent's: both post to the
// handler of this view.
const char* const engineScript = R"js(
(function () {
    var handler = window.webkit.messageHandlers.engine;
    function post(message) { handler.postMessage(message); }
    var engine = new Proxy({}, {
        get: function (target, name) {
            if (typeof name !== 'string')
                return undefined;
            return function () {
                var message = [name];
                for (var i = 0; i < arguments.length; ++i)
                    message.push(String(arguments[i]));
                post(message);
            };
        }
    });
    Object.defineProperty(window, 'engine', { value: engine });
    var textInputs = ['text', 'search', 'email', 'url', 'tel', 'password', 'number'];
    function isText(element) {
        if (!element || element.nodeType !== 1)
            return false;
        if (element.isContentEditable || element.localName === 'textarea')
            return true;
        return element.localName === 'input' && textInputs.indexOf(element.type) >= 0;
    }
    // A context menu the page did not cancel would wait for a user who cannot see it, and mouse
    // input with it.
    window.addEventListener('contextmenu', function (event) { event.preventDefault(); }, true);
    document.addEventListener('focusin', function (event) {
        if (isText(event.target))
            post(['\u0001focus', 'true']);
    }, true);
    document.addEventListener('focusout', function (event) {
        if (isText(event.target))
            post(['\u0001focus', 'false']);
    }, true);
})();
)js";

// Bounds and step of the zoom level, where 1.0 is the page's natural size; zoomBy() rounds to
// tenths, so its factor of 10 has to change together with zoomStep.
const double minimumZoom = 0.3;
const double maximumZoom = 3.0;
const double zoomStep = 0.1;

::WebKitWebView* webOf(GtkWidget* widget)
{
    // The leading :: picks WebKitGTK's own type, which shares its name with Lumbra::WebKitWebView.
    return WEBKIT_WEB_VIEW(widget);
}

guint32 eventTime()
{
    // GDK event times are 32-bit milliseconds: 5250000 microseconds become 5250. The cast lets the
    // value wrap after about 49 days, as event times do.
    return static_cast<guint32>(g_get_monotonic_time() / 1000);
}

GdkSeat* seatOf(GtkWidget* widget)
{
    return gdk_display_get_default_seat(gtk_widget_get_display(widget));
}

// The file of a file URI without query or fragment, or the URI itself for other schemes: two
// spellings of one file compare equal.
std::string documentOf(const std::string& uri)
{
    // With neither mark present find_first_of gives npos, and substr then keeps the whole string.
    std::string location = uri.substr(0, uri.find_first_of("?#"));
    gchar* filename = g_filename_from_uri(location.c_str(), nullptr, nullptr);
    if (!filename)
        return location;
    std::string result = filename;
    g_free(filename);
    return result;
}

std::string fileUri(const std::string& file)
{
    // The conversion needs an absolute path and gives null otherwise, which becomes an empty
    // string here. Characters such as a space or # are escaped, so a # in a file name is not taken
    // for a fragment.
    gchar* uri = g_filename_to_uri(file.c_str(), nullptr, nullptr);
    std::string result = uri ? uri : "";
    g_free(uri);
    return result;
}

bool isRegularFile(const std::string& file)
{
    // The overload with an error code answers false for a path that is missing or cannot be
    // examined, where the other one could throw.
    std::error_code error;
    return !file.empty() && std::filesystem::is_regular_file(file, error);
}

// One line for the first script error of a view; later ones would only repeat it.
void reportScriptError(GObject* web, GError* error)
{
    // A cancelled script is no fault of the page. The mark below sits on the GTK widget, so it
    // lasts as long as the view and is not reset by loading another page.
    if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED) ||
        g_object_get_data(web, "lumbra-script-error"))
        return;
    g_object_set_data(web, "lumbra-script-error", GINT_TO_POINTER(1));
    const char* uri = webkit_web_view_get_uri(WEBKIT_WEB_VIEW(web));
    Lumbra::Log::error() << "HTML page " << (uri ? uri : "(none)")
                         << ": script error: " << error->message;
}

// What a script gave back is not wanted; an error is reported.
void finishScript(GObject* web, JSCValue* value, GError* error)
{
    // The finish functions hand over ownership of both results, so the value is released and the
    // error freed here, whether or not it was logged.
    if (value)
        g_object_unref(value);
    if (error) {
        reportScriptError(web, error);
        g_error_free(error);
    }
}

void onScriptEvaluated(GObject* web, GAsyncResult* result, gpointer)
{
    GError* error = nullptr;
    // An asynchronous call has to be completed by the finish function of its own kind, which is
    // why the two callbacks differ although both end in finishScript().
    JSCValue* value =
        webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(web), result, &error);
    finishScript(web, value, error);
}

void onFunctionCalled(GObject* web, GAsyncResult* result, gpointer)
{
    GError* error = nullptr;
    JSCValue* value =
        webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(web), result, &error);
    finishScript(web, value, error);
}

// render() and damaged() pass over a surface of any other type, so the picture depends on this
// handler being connected before the window first paints.
cairo_surface_t* onCreateSurface(GdkWindow*, int width, int height, gpointer)
{
    // An image surface in our memory: reading the pixels back costs no trip to the X server.
    return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
}

gboolean onDrawClear(GtkWidget*, cairo_t* cairo, gpointer)
{
    // The page draws over cleared pixels, so its transparent parts stay transparent.
    cairo_save(cairo);
    // SOURCE replaces what is there. With the default operator, painting a colour of alpha 0 would
    // leave the old pixels unchanged. Save and restore keep this operator from reaching the page's
    // own drawing.
    cairo_set_operator(cairo, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cairo, 0, 0, 0, 0);
    cairo_paint(cairo);
    cairo_restore(cairo);
    // FALSE lets the drawing go on to the page; TRUE would end it with the cleared pixels.
    return FALSE;
}

// Everything below would open a real window or wait for a user who cannot see it.
gboolean onContextMenu(::WebKitWebView*, WebKitContextMenu*, GdkEvent*, WebKitHitTestResult*,
                       gpointer)
{
    // TRUE tells WebKit the signal is dealt with, so its default menu stays away. The handlers
    // below use the same convention.
    return TRUE;
}

gboolean onScriptDialog(::WebKitWebView*, WebKitScriptDialog*, gpointer)
{
    // Handled without an answer: alert returns, confirm gives false, prompt null.
    return TRUE;
}

gboolean onFileChooser(::WebKitWebView*, WebKitFileChooserRequest* request, gpointer)
{
    // The request is answered as if the user had closed the chooser, so the page is not left
    // waiting for a file.
    webkit_file_chooser_request_cancel(request);
    return TRUE;
}

gboolean onColorChooser(::WebKitWebView*, WebKitColorChooserRequest* request, gpointer)
{
    webkit_color_chooser_request_cancel(request);
    return TRUE;
}

gboolean onOptionMenu(::WebKitWebView*, WebKitOptionMenu* menu, GdkEvent*, GdkRectangle*, gpointer)
{
    // The popup of a select element would be a window of its own; closing it at once ends the
    // choice without a selection.
    webkit_option_menu_close(menu);
    return TRUE;
}

gboolean onPermission(::WebKitWebView*, WebKitPermissionRequest* request, gpointer)
{
    // A denial is an explicit answer: whatever the page asked for fails at once instead of staying
    // open.
    webkit_permission_request_deny(request);
    return TRUE;
}

gboolean onAuthenticate(::WebKitWebView*, WebKitAuthenticationRequest* request, gpointer)
{
    webkit_authentication_request_cancel(request);
    return TRUE;
}

// Shared by signals that pass no argument besides the view. GLib calls handlers through an untyped
// pointer, so the parameter list has to match the signal; the next function serves signals with
// one extra object.
gboolean onHandled(::WebKitWebView*, gpointer)
{
    return TRUE;
}

gboolean onHandledWithObject(::WebKitWebView*, GObject*, gpointer)
{
    return TRUE;
}

GtkWidget* onCreate(::WebKitWebView*, WebKitNavigationAction*, gpointer)
{
    // No view is offered for window.open or a link with a target of its own, so WebKit opens none.
    return nullptr;
}

gboolean onQueryTooltip(GtkWidget* widget, int, int, gboolean, GtkTooltip*, gpointer)
{
    // Stopping the emission keeps WebKit's default handler from supplying a tooltip, and FALSE
    // says that this one has none either.
    g_signal_stop_emission_by_name(widget, "query-tooltip");
    return FALSE;
}

void onWebProcessTerminated(::WebKitWebView* web, WebKitWebProcessTerminationReason reason,
                            gpointer)
{
    // This only logs. A queued load cut off by the end of the process never reports back; the
    // core's time limit in update() lets the next page start.
    const char* uri = webkit_web_view_get_uri(web);
    Lumbra::Log::error() << "HTML page " << (uri ? uri : "(none)") << ": web process "
                         << (reason == WEBKIT_WEB_PROCESS_CRASHED ? "crashed" : "ended");
}

// Keys whose meaning is not the text they type, by OIS key code.
struct SpecialKey {
    int code;
    guint keyval;
};

// keyvalOf() searches this table before it looks at the text, because keys such as Return, Tab and
// Escape may arrive with a control character as their text.
const SpecialKey specialKeys[] = {
    {OIS::KC_ESCAPE, GDK_KEY_Escape},
    {OIS::KC_BACK, GDK_KEY_BackSpace},
    {OIS::KC_TAB, GDK_KEY_Tab},
    {OIS::KC_RETURN, GDK_KEY_Return},
    {OIS::KC_NUMPADENTER, GDK_KEY_KP_Enter},
    {OIS::KC_LEFT, GDK_KEY_Left},
    {OIS::KC_RIGHT, GDK_KEY_Right},
    {OIS::KC_UP, GDK_KEY_Up},
    {OIS::KC_DOWN, GDK_KEY_Down},
    {OIS::KC_HOME, GDK_KEY_Home},
    {OIS::KC_END, GDK_KEY_End},
    {OIS::KC_PGUP, GDK_KEY_Page_Up},
    {OIS::KC_PGDOWN, GDK_KEY_Page_Down},
    {OIS::KC_INSERT, GDK_KEY_Insert},
    {OIS::KC_DELETE, GDK_KEY_Delete},
    {OIS::KC_LSHIFT, GDK_KEY_Shift_L},
    {OIS::KC_RSHIFT, GDK_KEY_Shift_R},
    {OIS::KC_LCONTROL, GDK_KEY_Control_L},
    {OIS::KC_RCONTROL, GDK_KEY_Control_R},
    {OIS::KC_LMENU, GDK_KEY_Alt_L},
    {OIS::KC_RMENU, GDK_KEY_Alt_R},
    {OIS::KC_F1, GDK_KEY_F1},
    {OIS::KC_F2, GDK_KEY_F2},
    {OIS::KC_F3, GDK_KEY_F3},
    {OIS::KC_F4, GDK_KEY_F4},
    {OIS::KC_F5, GDK_KEY_F5},
    {OIS::KC_F6, GDK_KEY_F6},
    {OIS::KC_F7, GDK_KEY_F7},
    {OIS::KC_F8, GDK_KEY_F8},
    {OIS::KC_F9, GDK_KEY_F9},
    {OIS::KC_F10, GDK_KEY_F10},
    {OIS::KC_F11, GDK_KEY_F11},
    {OIS::KC_F12, GDK_KEY_F12},
};

// Keys that type nothing on their own (with Control held, say) still need a key value.
const SpecialKey plainKeys[] = {
    {OIS::KC_A, GDK_KEY_a},         {OIS::KC_B, GDK_KEY_b}, {OIS::KC_C, GDK_KEY_c},
    {OIS::KC_D, GDK_KEY_d},         {OIS::KC_E, GDK_KEY_e}, {OIS::KC_F, GDK_KEY_f},
    {OIS::KC_G, GDK_KEY_g},         {OIS::KC_H, GDK_KEY_h}, {OIS::KC_I, GDK_KEY_i},
    {OIS::KC_J, GDK_KEY_j},         {OIS::KC_K, GDK_KEY_k}, {OIS::KC_L, GDK_KEY_l},
    {OIS::KC_M, GDK_KEY_m},         {OIS::KC_N, GDK_KEY_n}, {OIS::KC_O, GDK_KEY_o},
    {OIS::KC_P, GDK_KEY_p},         {OIS::KC_Q, GDK_KEY_q}, {OIS::KC_R, GDK_KEY_r},
    {OIS::KC_S, GDK_KEY_s},         {OIS::KC_T, GDK_KEY_t}, {OIS::KC_U, GDK_KEY_u},
    {OIS::KC_V, GDK_KEY_v},         {OIS::KC_W, GDK_KEY_w}, {OIS::KC_X, GDK_KEY_x},
    {OIS::KC_Y, GDK_KEY_y},         {OIS::KC_Z, GDK_KEY_z}, {OIS::KC_1, GDK_KEY_1},
    {OIS::KC_2, GDK_KEY_2},         {OIS::KC_3, GDK_KEY_3}, {OIS::KC_4, GDK_KEY_4},
    {OIS::KC_5, GDK_KEY_5},         {OIS::KC_6, GDK_KEY_6}, {OIS::KC_7, GDK_KEY_7},
    {OIS::KC_8, GDK_KEY_8},         {OIS::KC_9, GDK_KEY_9}, {OIS::KC_0, GDK_KEY_0},
    {OIS::KC_SPACE, GDK_KEY_space},
};

// A linear search over the range; 0 stands for "not found", which works because no entry of the
// two tables has that key value.
guint lookUp(const SpecialKey* begin, const SpecialKey* end, int code)
{
    auto found =
        std::find_if(begin, end, [code](const SpecialKey& key) { return key.code == code; });
    return found == end ? 0 : found->keyval;
}

guint keyvalOf(const Lumbra::KeyMessage& key)
{
    // The order matters: special keys first, then the typed text, then the bare key. Return with
    // text 0x0d is found here. The A key with text "A" gives the capital through its text. The A
    // key with Control held may carry text 0x01, which is no printable character, and falls
    // through to GDK_KEY_a.
    if (guint special = lookUp(std::begin(specialKeys), std::end(specialKeys), key.keyCode))
        return special;
    // Codes below 0x20 and 0x7f are control characters; text 0, for a key that types nothing, is
    // left out by the same test.
    if (key.text >= 0x20 && key.text != 0x7f)
        return gdk_unicode_to_keyval(key.text);
    return lookUp(std::begin(plainKeys), std::end(plainKeys), key.keyCode);
}

unsigned int modifierOf(guint keyval)
{
    // The result serves two purposes in injectKeyboardEvent(): the bit to set or clear in
    // modifierState_, and, by being non-zero, the sign that the key is a modifier.
    switch (keyval) {
    case GDK_KEY_Shift_L:
    case GDK_KEY_Shift_R:
        return GDK_SHIFT_MASK;
    case GDK_KEY_Control_L:
    case GDK_KEY_Control_R:
        return GDK_CONTROL_MASK;
    case GDK_KEY_Alt_L:
    case GDK_KEY_Alt_R:
        return GDK_MOD1_MASK;
    default:
        return 0;
    }
}

guint16 hardwareKeycodeOf(guint keyval)
{
    GdkKeymapKey* keys = nullptr;
    int count = 0;
    guint16 code = 0;
    // Several physical keys may produce one key value; the first that the keymap lists is taken. A
    // value the current layout cannot produce leaves the code at 0, and the event then goes out
    // with its key value alone.
    if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(gdk_display_get_default()),
                                          keyval, &keys, &count) &&
        count > 0)
        code = static_cast<guint16>(keys[0].keycode);
    // Freed on both paths: keys starts as null, which g_free accepts when the lookup found
    // nothing.
    g_free(keys);
    return code;
}

unsigned int buttonMaskOf(Lumbra::WebView::MouseButton button)
{
    // This is the bit for the state field of an event, which can hold several buttons at once;
    // buttonNumberOf() gives the number that names the single button an event is about.
    switch (button) {
    case Lumbra::WebView::LEFT:
        return GDK_BUTTON1_MASK;
    case Lumbra::WebView::MIDDLE:
        return GDK_BUTTON2_MASK;
    case Lumbra::WebView::RIGHT:
        return GDK_BUTTON3_MASK;
    }
    return 0;
}

guint buttonNumberOf(Lumbra::WebView::MouseButton button)
{
    // The X numbering, in which the middle button comes before the right one.
    switch (button) {
    case Lumbra::WebView::LEFT:
        return 1;
    case Lumbra::WebView::MIDDLE:
        return 2;
    case Lumbra::WebView::RIGHT:
        return 3;
    }
    return 1;
}

// Sends the event through GTK synchronously and takes ownership of it. Freeing an event also drops
// a reference to its window, so callers take an extra one with g_object_ref; without that, the
// window's count would fall with each event.
void dispatch(GdkEvent* event, GdkDevice* device)
{
    // GTK and WebKit ask an event for its device, and one made by gdk_event_new has none yet.
    // Pointer events get the seat's pointer, key and focus events its keyboard.
    gdk_event_set_device(event, device);
    gdk_event_set_source_device(event, device);
    gtk_main_do_event(event);
    gdk_event_free(event);
}

} // namespace

namespace Lumbra {

// The GLib signal handlers that need the view.
struct WebKitWebView::Signals {
    static void scriptMessage(WebKitUserContentManager*, WebKitJavascriptResult* result,
                              gpointer data)
    {
        JSCValue* value = webkit_javascript_result_get_js_value(result);
        // `engine` posts arrays, but a page script can reach the message handler itself and post
        // any value; what is not an array is dropped.
        if (!jsc_value_is_array(value))
            return;
        JSCValue* lengthValue = jsc_value_object_get_property(value, "length");
        int length = jsc_value_to_int32(lengthValue);
        g_object_unref(lengthValue);
        std::vector<std::string> message;
        for (int i = 0; i < length; ++i) {
            JSCValue* item = jsc_value_object_get_property_at_index(value, i);
            // Elements sent by `engine` are strings already, so this copies them out. The text and
            // the item are both owned here and released in each round.
            gchar* text = jsc_value_to_string(item);
            message.emplace_back(text ? text : "");
            g_free(text);
            g_object_unref(item);
        }
        // The array for engine.buy(3, true) arrives as {"buy", "3", "true"}: the name first, then
        // the arguments as text.
        static_cast<WebKitWebView*>(data)->receive(message);
    }

    static gboolean damage(GtkWidget*, GdkEvent*, gpointer data)
    {
        static_cast<WebKitWebView*>(data)->damaged();
        // FALSE lets other handlers see the damage too.
        return FALSE;
    }

    static void loadChanged(::WebKitWebView* web, WebKitLoadEvent event, gpointer data)
    {
        auto* view = static_cast<WebKitWebView*>(data);
        // From the commit on, the old document is gone and may not have sent a focusout, so a
        // focus left over from it is cleared here.
        if (event == WEBKIT_LOAD_COMMITTED)
            view->textFocus_ = false;
        else if (event == WEBKIT_LOAD_FINISHED) {
            const char* uri = webkit_web_view_get_uri(web);
            // Any finished load is passed on; loadFinished() decides whether it is the awaited
            // one.
            view->loadFinished(uri ? uri : "");
        }
    }

    static gboolean loadFailed(::WebKitWebView*, WebKitLoadEvent, const char* uri, GError* error,
                               gpointer data)
    {
        // A load that was cancelled or stopped by a policy decision is no missing page, so it must
        // not bring up the 404 page.
        if (g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED) ||
            g_error_matches(error, WEBKIT_POLICY_ERROR,
                            WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE))
            return FALSE;
        static_cast<WebKitWebView*>(data)->loadFailed(uri ? uri : "");
        return FALSE;
    }

    static gboolean decidePolicy(::WebKitWebView*, WebKitPolicyDecision* decision,
                                 WebKitPolicyDecisionType type, gpointer data)
    {
        // TRUE means the decision was made here, by use or ignore. FALSE, for a type not listed,
        // leaves it to WebKit's default.
        auto* view = static_cast<WebKitWebView*>(data);
        switch (type) {
        case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION: {
            WebKitNavigationAction* action =
                webkit_navigation_policy_decision_get_navigation_action(
                    WEBKIT_NAVIGATION_POLICY_DECISION(decision));
            const char* uri =
                webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
            // The game's own loads pass this test as well, so a page is reachable only when the
            // core's allowsNavigation() accepts its URI.
            if (uri && view->core_.allowsNavigation(uri)) {
                webkit_policy_decision_use(decision);
            } else {
                Lumbra::Log::error() << "HTML page " << view->page_ << ": navigation to "
                                     << (uri ? uri : "(none)") << " blocked";
                webkit_policy_decision_ignore(decision);
            }
            return TRUE;
        }
        case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION:
            webkit_policy_decision_ignore(decision);
            return TRUE;
        case WEBKIT_POLICY_DECISION_TYPE_RESPONSE:
            // What the page cannot show would become a download.
            if (webkit_response_policy_decision_is_mime_type_supported(
                    WEBKIT_RESPONSE_POLICY_DECISION(decision)))
                webkit_policy_decision_use(decision);
            else
                webkit_policy_decision_ignore(decision);
            return TRUE;
        }
        return FALSE;
    }
};

WebKitWebView::WebKitWebView(WebKitWebCore& core, WebKitWebContext* context, GtkWidget* relatedView,
                             int width, int height)
    : core_(core), width_(width), height_(height)
{
    // The view keeps its own reference to the content manager until the destructor. The name
    // "engine" has to be the same in the registration, in the signal detail below and in the
    // injected script.
    content_ = webkit_user_content_manager_new();
    webkit_user_content_manager_register_script_message_handler(content_, "engine");
    // Injection at document start, in all frames, puts `engine` in place before the page's own
    // scripts run and may call it.
    WebKitUserScript* script =
        webkit_user_script_new(engineScript, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content_, script);
    webkit_user_script_unref(script);
    g_signal_connect(content_, "script-message-received::engine",
                     G_CALLBACK(Signals::scriptMessage), this);

    // File access from file pages makes the game's local pages one origin, so that a frame may
    // use its parent's `engine`.
    WebKitSettings* settings = webkit_settings_new_with_settings(
        "allow-file-access-from-file-urls", TRUE, "javascript-can-open-windows-automatically",
        FALSE, "enable-developer-extras", FALSE, "enable-fullscreen", FALSE,
        "enable-smooth-scrolling", FALSE, "enable-back-forward-navigation-gestures", FALSE,
        nullptr);
    // A related view shares the web process and takes its context from the first view, so the
    // context is passed only when there is no such view.
    if (relatedView)
        web_ = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", relatedView,
                                       "user-content-manager", content_, "settings", settings,
                                       nullptr));
    else
        web_ = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context,
                                       "user-content-manager", content_, "settings", settings,
                                       nullptr));
    g_object_unref(settings);
    setTransparent(false);

    g_signal_connect(web_, "load-changed", G_CALLBACK(Signals::loadChanged), this);
    g_signal_connect(web_, "load-failed", G_CALLBACK(Signals::loadFailed), this);
    g_signal_connect(web_, "decide-policy", G_CALLBACK(Signals::decidePolicy), this);
    g_signal_connect(web_, "context-menu", G_CALLBACK(onContextMenu), nullptr);
    g_signal_connect(web_, "script-dialog", G_CALLBACK(onScriptDialog), nullptr);
    g_signal_connect(web_, "run-file-chooser", G_CALLBACK(onFileChooser), nullptr);
    g_signal_connect(web_, "run-color-chooser", G_CALLBACK(onColorChooser), nullptr);
    g_signal_connect(web_, "show-option-menu", G_CALLBACK(onOptionMenu), nullptr);
    g_signal_connect(web_, "permission-request", G_CALLBACK(onPermission), nullptr);
    g_signal_connect(web_, "authenticate", G_CALLBACK(onAuthenticate), nullptr);
    g_signal_connect(web_, "enter-fullscreen", G_CALLBACK(onHandled), nullptr);
    g_signal_connect(web_, "print", G_CALLBACK(onHandledWithObject), nullptr);
    g_signal_connect(web_, "show-notification", G_CALLBACK(onHandledWithObject), nullptr);
    g_signal_connect(web_, "create", G_CALLBACK(onCreate), nullptr);
    g_signal_connect(web_, "query-tooltip", G_CALLBACK(onQueryTooltip), nullptr);
    g_signal_connect(web_, "web-process-terminated", G_CALLBACK(onWebProcessTerminated), nullptr);

    window_ = gtk_offscreen_window_new();
    // A visual with an alpha channel is needed for transparent pages; without one the window keeps
    // its default visual.
    if (GdkVisual* visual = gdk_screen_get_rgba_visual(gtk_widget_get_screen(window_)))
        gtk_widget_set_visual(window_, visual);
    // Keeps GTK from painting the theme's background behind the page.
    gtk_widget_set_app_paintable(window_, TRUE);
    gtk_window_set_default_size(GTK_WINDOW(window_), width, height);
    gtk_widget_set_size_request(web_, width, height);
    // The window now holds the page widget and takes it along when it is destroyed.
    gtk_container_add(GTK_CONTAINER(window_), web_);
    g_signal_connect(window_, "draw", G_CALLBACK(onDrawClear), nullptr);
    g_signal_connect(window_, "damage-event", G_CALLBACK(Signals::damage), this);
    // Realizing creates the GdkWindow that the next connection needs. The window is shown only
    // after that, so that its first surface already comes from onCreateSurface().
    gtk_widget_realize(window_);
    g_signal_connect(gtk_widget_get_window(window_), "create-surface", G_CALLBACK(onCreateSurface),
                     nullptr);
    gtk_widget_show_all(window_);

    // Give the page keyboard focus once, as if the window were active. Without a mnemonic
    // modifier GTK does not query the X keyboard for an off-screen window, which fails fatally.
    gtk_window_set_mnemonic_modifier(GTK_WINDOW(window_), static_cast<GdkModifierType>(0));
    gtk_widget_grab_focus(web_);
    // An off-screen window gets no focus event from a window manager, so one is made by hand;
    // grabbing the focus alone would choose the widget but leave the window inactive.
    GdkEvent* focus = gdk_event_new(GDK_FOCUS_CHANGE);
    focus->focus_change.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(window_)));
    focus->focus_change.send_event = TRUE;
    focus->focus_change.in = TRUE;
    dispatch(focus, gdk_seat_get_keyboard(seatOf(window_)));
}

WebKitWebView::~WebKitWebView()
{
    // Disconnected before anything is destroyed, as tearing down the window can still emit signals
    // and their handlers would reach a view that is going away.
    g_signal_handlers_disconnect_by_data(content_, this);
    g_signal_handlers_disconnect_by_data(web_, this);
    g_signal_handlers_disconnect_by_data(window_, this);
    // Destroys web_ as well, so neither widget may be used after this.
    gtk_widget_destroy(window_);
    g_object_unref(content_);
}

void WebKitWebView::loadFile(const std::string& page)
{
    // Kept as the game wrote it, for the log line of a blocked navigation.
    page_ = page;
    std::string file = core_.resolvePage(page);
    // An empty path, from a page outside the base directory, fails this test too and gets the 404
    // page if there is one. A missing file without such a page keeps its path: the load is tried,
    // and its failure ends it in loadFailed().
    if (!isRegularFile(file)) {
        std::string missing = core_.responsePageFile(404);
        if (!missing.empty())
            file = missing;
    }
    // Set before the request, as the core may hold the load back for a while. Scripts sent from
    // here on wait for the new page, even while the old one is still showing.
    loading_ = true;
    textFocus_ = false;
    if (file.empty()) {
        // Outside the base directory and no page for that: an empty page.
        expectedUri_ = "about:blank";
        webkit_web_view_load_html(webOf(web_), "", nullptr);
        return;
    }
    // The core calls load() at once when no other view is loading, otherwise when this view's turn
    // comes.
    core_.requestLoad(this, file);
}

void WebKitWebView::load(const std::string& file)
{
    // Remembered so that loadFinished() and loadFailed() can tell this load from others.
    expectedUri_ = fileUri(file);
    webkit_web_view_load_uri(webOf(web_), expectedUri_.c_str());
}

void WebKitWebView::loadFinished(const std::string& uri)
{
    // A finish that nobody waits for, or one of another document, must not release the waiting
    // scripts. Query and fragment do not count: "menu.html?tab=2" finishes a load of "menu.html".
    if (!loading_ || documentOf(uri) != documentOf(expectedUri_))
        return;
    // Cleared before the waiting calls run, so that a script they request runs directly instead of
    // being queued.
    loading_ = false;
    // Gives the core's turn to the next waiting view. The core ignores it from a view that is not
    // the one loading, as after about:blank.
    core_.loadEnded(this);
    std::vector<std::function<void()>> calls;
    // Moved out first: a call that starts a new load and queues more scripts changes pending_, not
    // the list being walked.
    calls.swap(pending_);
    for (auto& call : calls)
        call();
}

void WebKitWebView::loadFailed(const std::string& uri)
{
    // A page file that vanished, or a link of the page to a missing file.
    std::string missing = core_.responsePageFile(404);
    // The comparison with the 404 page itself prevents an endless loop when that page fails to
    // load. Only file URIs get the replacement.
    if (!missing.empty() && documentOf(uri) != missing && uri.rfind("file:", 0) == 0) {
        // A failed link can come long after the page had finished, so the view counts as loading
        // again and scripts wait for the replacement. This load goes straight to WebKit, without a
        // new place in the core's queue.
        loading_ = true;
        load(missing);
        return;
    }
    // With no replacement, a failure of the expected page counts as its end: the queue moves on
    // and the waiting scripts still run.
    if (documentOf(uri) == documentOf(expectedUri_))
        loadFinished(expectedUri_);
}

void WebKitWebView::setTransparent(bool transparent)
{
    // Alpha 0 lets the cleared pixels of onDrawClear() show through where the page paints nothing;
    // the other choice is opaque white.
    const GdkRGBA colour = transparent ? GdkRGBA{0, 0, 0, 0} : GdkRGBA{1, 1, 1, 1};
    webkit_web_view_set_background_color(webOf(web_), &colour);
}

void WebKitWebView::setCallback(const std::string& name)
{
    // Names form a set, so registering one twice changes nothing. receive() drops calls to names
    // that were not registered here.
    callbacks_.insert(name);
}

void WebKitWebView::setListener(WebViewListener* listener)
{
    listener_ = listener;
}

void WebKitWebView::receive(const std::vector<std::string>& message)
{
    if (message.empty())
        return;
    const std::string& name = message.front();
    // Handled before the listener test, so that the focus state stays right even when no listener
    // is set.
    if (name == focusMessage) {
        textFocus_ = message.size() > 1 && message[1] == "true";
        return;
    }
    if (!listener_ || !callbacks_.count(name))
        return;
    // The name is passed separately, and the arguments start at the second element; a call without
    // arguments gives an empty vector.
    listener_->onCallback(this, name, std::vector<std::string>(message.begin() + 1, message.end()));
}

void WebKitWebView::runWhenLoaded(std::function<void()> call)
{
    // Calls made during a load keep their order in pending_. They capture `this`, and both the
    // list and its calls end with the view.
    if (loading_)
        pending_.push_back(std::move(call));
    else
        call();
}

void WebKitWebView::executeJavascript(const std::string& script)
{
    // The value of the last statement is dropped: one the page cannot pass back (an element,
    // say) would otherwise count as an error.
    runWhenLoaded([this, source = script + "\n;void 0;"] {
        // The line break before the semicolon ends a trailing // comment in the script, which
        // would otherwise swallow the added statement.
        webkit_web_view_evaluate_javascript(webOf(web_), source.c_str(), source.size(), nullptr,
                                            nullptr, nullptr, onScriptEvaluated, nullptr);
    });
}

void WebKitWebView::callJavascript(const std::string& body, const Arguments& arguments)
{
    // The arguments become named parameters of a function with this body. They are never pasted
    // into the source, so quotes or line breaks in a value cannot change the script. Body and
    // arguments are copied, as the call may run later.
    runWhenLoaded([this, body, arguments] {
        GVariantBuilder builder;
        g_variant_builder_init(&builder, G_VARIANT_TYPE_VARDICT);
        for (const auto& [name, value] : arguments) {
            // GVariant strings must be UTF-8; broken bytes become U+FFFD rather than abort.
            gchar* text = g_utf8_make_valid(value.c_str(), value.size());
            // The variant takes over the text, so it is not freed here.
            g_variant_builder_add(&builder, "{sv}", name.c_str(), g_variant_new_take_string(text));
        }
        webkit_web_view_call_async_javascript_function(webOf(web_), body.c_str(), body.size(),
                                                       g_variant_builder_end(&builder), nullptr,
                                                       nullptr, nullptr, onFunctionCalled, nullptr);
    });
}

void WebKitWebView::setProperty(const std::string& name, const std::string& value)
{
    // `name` and `value` are the two parameters, and the bracket form accepts names that are no
    // identifiers. The property always becomes a string: "5" stays text.
    callJavascript("window[name] = value;", {{"name", name}, {"value", value}});
}

void WebKitWebView::render(unsigned char* dest, int rowSpan, int depth)
{
    // Cleared even if nothing can be copied below; the next damage event at the current size sets
    // it again.
    dirty_ = false;
    cairo_surface_t* surface = gtk_offscreen_window_get_surface(GTK_OFFSCREEN_WINDOW(window_));
    if (!surface || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE)
        return;
    // Cairo requires a flush before pixels are read directly, so that drawing still under way
    // reaches memory.
    cairo_surface_flush(surface);
    const unsigned char* source = cairo_image_surface_get_data(surface);
    if (!source)
        return;
    const int stride = cairo_image_surface_get_stride(surface);
    // Right after a resize the surface can still have the old size. Taking the smaller of both
    // keeps reads inside the surface and writes inside width_ by height_; dest has to hold that
    // many rows of rowSpan bytes.
    const int columns = std::min(cairo_image_surface_get_width(surface), width_);
    const int rows = std::min(cairo_image_surface_get_height(surface), height_);
    for (int y = 0; y < rows; ++y) {
        // Source and target rows have their own lengths, so both are found by their own step. The
        // size_t cast keeps the product from overflowing an int.
        const unsigned char* from = source + static_cast<size_t>(y) * stride;
        unsigned char* to = dest + static_cast<size_t>(y) * rowSpan;
        if (depth == 4) {
            std::memcpy(to, from, static_cast<size_t>(columns) * 4);
            continue;
        }
        // The source has 4 bytes per pixel. At depth 3 the pixel at x = 2 goes from offset 8 to
        // offset 6, and its fourth byte, the alpha on a little-endian machine, is left out. At a
        // depth above 4 the extra bytes stay untouched.
        const int bytes = std::min(depth, 4);
        for (int x = 0; x < columns; ++x)
            std::memcpy(to + x * depth, from + x * 4, bytes);
    }
}

void WebKitWebView::damaged()
{
    // After a resize, only a paint at the new size counts.
    cairo_surface_t* surface = gtk_offscreen_window_get_surface(GTK_OFFSCREEN_WINDOW(window_));
    if (surface && cairo_surface_get_type(surface) == CAIRO_SURFACE_TYPE_IMAGE &&
        cairo_image_surface_get_width(surface) == width_ &&
        cairo_image_surface_get_height(surface) == height_)
        dirty_ = true;
}

void WebKitWebView::resize(int width, int height)
{
    // An unchanged size returns early, which keeps a pending dirty_ that the reset below would
    // lose.
    if (width == width_ && height == height_)
        return;
    width_ = width;
    height_ = height;
    dirty_ = false;
    gtk_window_set_default_size(GTK_WINDOW(window_), width, height);
    // The widget's size request follows the window, as it would otherwise hold a shrinking window
    // at the old minimum size.
    gtk_widget_set_size_request(web_, width, height);
    gtk_window_resize(GTK_WINDOW(window_), width, height);
}

void WebKitWebView::injectMouseMove(int x, int y)
{
    // Remembered because button and wheel calls carry no position of their own and happen where
    // the mouse was last moved.
    mouseX_ = x;
    mouseY_ = y;
    GdkEvent* event = gdk_event_new(GDK_MOTION_NOTIFY);
    event->motion.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(web_)));
    event->motion.time = eventTime();
    // Page and root coordinates are the same here, as the off-screen window has no place on the
    // screen.
    event->motion.x = event->motion.x_root = x;
    event->motion.y = event->motion.y_root = y;
    event->motion.state = buttonState_ | modifierState_;
    dispatch(event, gdk_seat_get_pointer(seatOf(web_)));
}

void WebKitWebView::sendButton(bool press, MouseButton button)
{
    GdkEvent* event = gdk_event_new(press ? GDK_BUTTON_PRESS : GDK_BUTTON_RELEASE);
    event->button.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(web_)));
    event->button.time = eventTime();
    event->button.x = event->button.x_root = mouseX_;
    event->button.y = event->button.y_root = mouseY_;
    // As X reports it: the buttons held before this event.
    event->button.state = buttonState_ | modifierState_;
    event->button.button = buttonNumberOf(button);
    // Changed after the event took its state: pressing the left button alone sends state 0, and
    // its release sends GDK_BUTTON1_MASK. Moves in between carry the bit too, which makes them a
    // drag.
    if (press)
        buttonState_ |= buttonMaskOf(button);
    else
        buttonState_ &= ~buttonMaskOf(button);
    dispatch(event, gdk_seat_get_pointer(seatOf(web_)));
}

void WebKitWebView::injectMouseDown(MouseButton button)
{
    sendButton(true, button);
}

void WebKitWebView::injectMouseUp(MouseButton button)
{
    sendButton(false, button);
}

void WebKitWebView::injectMouseWheel(int delta)
{
    const GdkScrollDirection direction = delta > 0 ? GDK_SCROLL_UP : GDK_SCROLL_DOWN;
    // One scroll event per notch: -3 sends three downward ones, and 0 sends nothing.
    for (int step = 0; step < std::abs(delta); ++step) {
        GdkEvent* event = gdk_event_new(GDK_SCROLL);
        event->scroll.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(web_)));
        event->scroll.time = eventTime();
        event->scroll.x = event->scroll.x_root = mouseX_;
        event->scroll.y = event->scroll.y_root = mouseY_;
        event->scroll.state = buttonState_ | modifierState_;
        event->scroll.direction = direction;
        dispatch(event, gdk_seat_get_pointer(seatOf(web_)));
    }
}

void WebKitWebView::injectKeyboardEvent(const KeyMessage& key)
{
    const bool press = key.kind == KeyMessage::KEY_DOWN;
    guint keyval = 0;
    if (press) {
        keyval = keyvalOf(key);
        if (!keyval)
            return;
        // Remembered by key code, since a release may come without text or after Shift was let go.
        // A key pressed as "A" is then released as "A", not as "a".
        heldKeys_[key.keyCode] = keyval;
    } else {
        auto held = heldKeys_.find(key.keyCode);
        // A release without a remembered press, such as a key held since before the page got the
        // input, is worked out from the message itself.
        keyval = held != heldKeys_.end() ? held->second : keyvalOf(key);
        if (held != heldKeys_.end())
            heldKeys_.erase(held);
        if (!keyval)
            return;
    }

    GdkEvent* event = gdk_event_new(press ? GDK_KEY_PRESS : GDK_KEY_RELEASE);
    // Key events go to the top-level window, where GTK passes them to the focused widget, while
    // mouse events name the page's window directly.
    event->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(window_)));
    event->key.time = eventTime();
    // The state before this key, as with the mouse buttons: pressing Shift does not carry the
    // Shift bit yet, the letter after it does.
    event->key.state = modifierState_ | buttonState_;
    event->key.keyval = keyval;
    gunichar character = gdk_keyval_to_unicode(keyval);
    // The event frees this string with itself, so even the empty one has to be allocated. Keys
    // without a printable character give the empty one.
    event->key.string =
        character >= 0x20 ? g_ucs4_to_utf8(&character, 1, nullptr, nullptr, nullptr) : g_strdup("");
    event->key.length = static_cast<gint>(std::strlen(event->key.string));
    event->key.hardware_keycode = hardwareKeycodeOf(keyval);
    const unsigned int modifier = modifierOf(keyval);
    event->key.is_modifier = modifier != 0;
    if (press)
        modifierState_ |= modifier;
    else
        modifierState_ &= ~modifier;
    dispatch(event, gdk_seat_get_keyboard(seatOf(window_)));
}

void WebKitWebView::setVisible(bool visible)
{
    // The window stays mapped (its surface and focus stay); only the page goes out of sight.
    if (visible) {
        gtk_widget_show(web_);
        // A hidden widget loses the keyboard focus: keys would no longer reach the page.
        gtk_widget_grab_focus(web_);
    } else {
        gtk_widget_hide(web_);
    }
}

void WebKitWebView::zoomIn()
{
    zoomBy(zoomStep);
}

void WebKitWebView::zoomOut()
{
    zoomBy(-zoomStep);
}

void WebKitWebView::zoomBy(double step)
{
    // Rounded to the step, so that steps in and out come back to where they started.
    double level = webkit_web_view_get_zoom_level(webOf(web_)) + step;
    // The clamp comes after the rounding: a step in from 3.0 gives 3.1 and is set back to 3.0, and
    // a step out from 0.3 stays at 0.3.
    webkit_web_view_set_zoom_level(
        webOf(web_), std::clamp(std::round(level * 10) / 10, minimumZoom, maximumZoom));
}

} // namespace Lumbra
