/*
 * Drives a real WebKit core against small test pages and checks scripts, input, focus, navigation
 * and painting. The tests queue work on a view, then update the core repeatedly until a call from
 * the page, a focus change or a repaint shows the work is done. Calls from the pages land in a
 * shared list, and waiting for a call also takes it out, so the rest can be checked for calls that
 * must not come. To show that something did not happen, a test first gets an answer queued behind
 * it.
 */
#include "ui/WebKitWebCore.h"
#include "ui/WebView.h"
#include "ui/WebViewListener.h"

#include <OIS.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace Lumbra;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

namespace {

// One call from a page. The name and arguments are copies, so they outlast the callback; the
// caller is a plain pointer used to tell views apart.
struct Call {
    WebView* caller;
    std::string name;
    std::vector<std::string> arguments;
};

// Appends calls in the order they arrive, from whichever views it listens to. waitFor relies on
// that order when it takes the first match.
class Recorder : public WebViewListener {
public:
    void onCallback(WebView* caller, const std::string& name,
                    const std::vector<std::string>& arguments) override
    {
        calls.push_back({caller, name, arguments});
    }
    std::vector<Call> calls;
};

// Only keeps a broken page from hanging the run; no test measures time.
const auto deadline = std::chrono::seconds(20);

// Tests done before each update, so a condition that already holds returns at once without running
// the core. done is called many times and may have side effects; several callers render or take
// calls out of the list in it. Returns false once the deadline has passed.
template <typename Done>
bool pumpUntil(WebCore& core, Done done)
{
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        core.update();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// The fields are in the byte order of the rendered buffer. They are ints rather than bytes so that
// comparisons and failure messages treat them as numbers, not characters.
struct Pixel {
    int b, g, r, a;
};

// GTK keeps its display for the life of the process: once a core exists, a missing display
// can no longer be seen.
bool coreCreated = false;

class WebKitWebViewTest : public ::testing::Test {
protected:
    // The base directory and the 404 page are set before a test loads anything, because page names
    // are given relative to that directory.
    void SetUp() override
    {
        core = std::make_unique<WebKitWebCore>();
        // Reached only if the constructor did not throw, so a core that failed to start leaves the
        // flag as it was.
        coreCreated = true;
        core->setBaseDirectory(TARVOK_UI_TEST_PAGES);
        core->setCustomResponsePage(404, "notfound.html");
        view = open(320, 240);
    }

    // Registers the two names the helpers below depend on: load waits for "ready" and ask for
    // "answer". A view created without them would leave both waiting until the deadline. The tests
    // do not delete the returned pointer.
    WebView* open(int width, int height)
    {
        WebView* created = core->createWebView(width, height);
        created->setListener(&recorder);
        created->setCallback("ready");
        created->setCallback("answer");
        return created;
    }

    // The page has loaded once a script queued behind the load has called back.
    void load(WebView* target, const std::string& page)
    {
        target->loadFile(page);
        target->executeJavascript("engine.ready()");
        // An ASSERT in a helper returns from the helper only, so after a failed load the test
        // itself carries on with its next line.
        ASSERT_TRUE(waitFor(target, "ready")) << page << " did not load";
    }

    // Removes and returns the first call of name from target, waiting for it if needed.
    std::optional<Call> waitFor(WebView* target, const std::string& name)
    {
        // Stays empty if the deadline passes first, which is why callers assert the result before
        // they read its arguments.
        std::optional<Call> found;
        pumpUntil(*core, [&] {
            for (auto call = recorder.calls.begin(); call != recorder.calls.end(); ++call) {
                if (call->caller == target && call->name == name) {
                    // The call is copied before erase destroys it, and the loop is left at once
                    // because erase invalidates the iterator. Calls from other views or with other
                    // names stay in the list for later checks.
                    found = *call;
                    recorder.calls.erase(call);
                    return true;
                }
            }
            return false;
        });
        return found;
    }

    // Evaluates an expression in the page and returns its value as text. The inner parentheses
    // make a comma expression a single argument: "alert('x'), 'went on'" becomes
    // engine.answer((alert('x'), 'went on')) and answers "went on".
    std::string ask(WebView* target, const std::string& expression)
    {
        target->executeJavascript("engine.answer((" + expression + "))");
        auto call = waitFor(target, "answer");
        // A timeout and a call without arguments both give this marker, so the caller's comparison
        // fails with readable text instead of reading an empty list.
        return call && !call->arguments.empty() ? call->arguments.front() : "<no answer>";
    }

    // Looks at what has already been recorded, from any view, and does not run the core. A false
    // result means something only after a later message has been waited for.
    bool called(const std::string& name) const
    {
        for (const auto& call : recorder.calls)
            if (call.name == name)
                return true;
        return false;
    }

    // Renders target into a fresh buffer of its size each time it repaints, until done holds.
    template <typename Done>
    bool renderUntil(WebView* target, std::vector<unsigned char>& pixels, Done done)
    {
        // done is asked only straight after a render, so it sees fresh pixels and not those of an
        // earlier repaint.
        return pumpUntil(*core, [&] {
            if (!target->isDirty())
                return false;
            // The size is read anew on each repaint, so a resize in between gets a buffer that
            // fits. The 0x5a filler makes bytes that render leaves untouched recognisable.
            pixels.assign(static_cast<size_t>(target->getWidth()) * target->getHeight() * 4, 0x5a);
            target->render(pixels.data(), target->getWidth() * 4, 4);
            return done();
        });
    }

    // Assumes rows without padding and does not check the range. In a buffer 100 wide, the pixel
    // at 35, 35 starts at byte (35 * 100 + 35) * 4 = 14140.
    static Pixel pixelAt(const std::vector<unsigned char>& pixels, int width, int x, int y)
    {
        const unsigned char* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }

    // The button calls carry no position, so the move has to come first to decide where the press
    // lands.
    void click(WebView* target, int x, int y, WebView::MouseButton button)
    {
        target->injectMouseMove(x, y);
        target->injectMouseDown(button);
        target->injectMouseUp(button);
    }

    // The text goes with the key going down; the release carries 0, so that one keystroke cannot
    // enter its character twice.
    void type(WebView* target, int keyCode, unsigned int text)
    {
        target->injectKeyboardEvent({KeyMessage::KEY_DOWN, keyCode, text});
        target->injectKeyboardEvent({KeyMessage::KEY_UP, keyCode, 0});
    }

    // Declared before core and so destroyed after it: the views made by the core are given this
    // object's address as their listener.
    Recorder recorder;
    std::unique_ptr<WebKitWebCore> core;
    WebView* view = nullptr;
};

TEST_F(WebKitWebViewTest, CallbacksCarryEachArgumentAsTheTextOfItsValue)
{
    struct Case {
        const char* script;
        std::vector<std::string> arguments;
    };
    // Expected texts follow JavaScript's own string conversion: 1e21 is where numbers switch to
    // exponent form, 0.1 + 0.2 shows all its digits, and an array joins its elements with commas
    // into one argument.
    const Case cases[] = {
        {"engine.report()", {}},
        {"engine.report(1.5, -2, 1e21, 0.1 + 0.2)", {"1.5", "-2", "1e+21", "0.30000000000000004"}},
        {"engine.report(true, false, undefined, null)", {"true", "false", "undefined", "null"}},
        {"engine.report('text', '', '\\u00e9', ' two words ')",
         {"text", "", "\xc3\xa9", " two words "}},
        {"engine.report([1, 2], {})", {"1,2", "[object Object]"}},
    };
    // The top page calls directly; the frame's script runs in the frame itself.
    const char* frames[] = {"top", "frameChat"};
    load(view, "callbacks.html");
    view->setCallback("report");
    for (const char* frame : frames) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(frame) + ": " + c.script);
            // Compared as std::string because == on two char pointers would compare addresses. In
            // the other branch, eval is called on the frame's window, so the name engine is looked
            // up there and not in the top page.
            if (std::string(frame) == "top")
                view->executeJavascript(c.script);
            else
                view->callJavascript("frames[frame].eval(source);",
                                     {{"frame", frame}, {"source", c.script}});
            auto call = waitFor(view, "report");
            ASSERT_TRUE(call);
            // For the empty case this also demands that no argument arrived, not even an empty
            // one.
            EXPECT_THAT(call->arguments, ElementsAreArray(c.arguments));
        }
    }
}

TEST_F(WebKitWebViewTest, NamesNotRegisteredAreDroppedFromEveryFrame)
{
    load(view, "callbacks.html");
    // Messages arrive in order: once the answer is here, the dropped call would have been too.
    view->executeJavascript(
        "engine.secret('top'); frames.frameChat.eval(\"engine.secret('frame')\");"
        "engine.answer('after')");
    ASSERT_TRUE(waitFor(view, "answer"));
    EXPECT_FALSE(called("secret"));
}

TEST_F(WebKitWebViewTest, FramesCallTheirOwnEngineAndTheirParents)
{
    // Registered before the load, because nothing in this test triggers frameLoaded: the page
    // calls it by itself, and a name not yet registered would be dropped.
    view->setCallback("frameLoaded");
    view->setCallback("sendChatMessage");
    load(view, "callbacks.html");
    auto loaded = waitFor(view, "frameLoaded");
    ASSERT_TRUE(loaded);
    EXPECT_THAT(loaded->arguments, ElementsAre("frameChat"));

    view->executeJavascript("frames.frameChat.send('own')");
    auto own = waitFor(view, "sendChatMessage");
    ASSERT_TRUE(own);
    EXPECT_THAT(own->arguments, ElementsAre("own"));

    // The earlier wait removed the "own" call, so the next sendChatMessage found can only come
    // from this script.
    view->executeJavascript("frames.frameChat.sendViaParent('parent')");
    auto parent = waitFor(view, "sendChatMessage");
    ASSERT_TRUE(parent);
    EXPECT_THAT(parent->arguments, ElementsAre("parent"));
}

TEST_F(WebKitWebViewTest, CallbacksReachOnlyTheViewThatRegisteredThem)
{
    WebView* other = open(200, 100);
    load(view, "blank.html");
    load(other, "blank.html");
    // Registered on one view only, after both pages have loaded. Both pages then run the same
    // script, so the registration is the only difference between them.
    view->setCallback("report");
    for (WebView* target : {view, other}) {
        target->executeJavascript("engine.report('x'); engine.answer('done')");
        ASSERT_TRUE(waitFor(target, "answer"));
    }
    // The waits have taken out the "ready" and "answer" calls, so what remains is the single
    // report. This must be an ASSERT since the next lines index the list.
    ASSERT_EQ(recorder.calls.size(), 1u);
    EXPECT_EQ(recorder.calls[0].caller, view);
    EXPECT_EQ(recorder.calls[0].name, "report");
}

TEST_F(WebKitWebViewTest, OutsideTextArrivesVerbatimAndRunsNothing)
{
    // Each text would end a string literal, a script element or a template early if it were pasted
    // into source unescaped. The two three-byte sequences are the Unicode line and paragraph
    // separators, which count as line ends in JavaScript.
    const std::string hostile[] = {
        "plain",
        "it's \"quoted\"",
        "back\\slash \\' \\\"",
        "new\nline\r\ttab",
        "line\xe2\x80\xa8separator\xe2\x80\xa9paragraph",
        "</script><script>window.pwned=1</script>",
        "'); window.pwned=1; ('",
        "\"); window.pwned=1; (\"",
        "${window.pwned=1}`; window.pwned=1; `",
    };
    load(view, "blank.html");
    view->setCallback("echo");
    for (const std::string& text : hostile) {
        SCOPED_TRACE(text);
        view->callJavascript("engine.echo(text);", {{"text", text}});
        auto called = waitFor(view, "echo");
        ASSERT_TRUE(called);
        EXPECT_THAT(called->arguments, ElementsAre(text));

        // The second way in: the text is stored as a property of the window and read back by a
        // separate script, so it has to survive both steps unchanged.
        view->setProperty("hostile", text);
        view->executeJavascript("engine.echo(window.hostile)");
        auto property = waitFor(view, "echo");
        ASSERT_TRUE(property);
        EXPECT_THAT(property->arguments, ElementsAre(text));
    }
    // Asked once at the end, which is enough: the page is not reloaded between texts, so a marker
    // set by any of them would still be there.
    EXPECT_EQ(ask(view, "typeof window.pwned"), "undefined");
}

TEST_F(WebKitWebViewTest, CallsMadeWhileLoadingRunInOrderInTheNewPage)
{
    // Gives the view a finished page first. Scripts queued after the next loadFile could wrongly
    // run in this old page, which has no log to push to and another title.
    load(view, "blank.html");
    view->setCallback("done");
    view->loadFile("order.html");
    view->executeJavascript("window.log.push('script')");
    view->setProperty("second", "property");
    // The page itself logs "page"; the three queued steps then add "script", the property's value
    // and the argument, which gives "page,script,property,call". Any other order or a lost step
    // changes the joined text.
    view->callJavascript("window.log.push(window.second, argument);"
                         "engine.done(window.log.join(','), document.title);",
                         {{"argument", "call"}});
    auto done = waitFor(view, "done");
    ASSERT_TRUE(done);
    EXPECT_THAT(done->arguments, ElementsAre("page,script,property,call", "Order"));
}

TEST_F(WebKitWebViewTest, RendersPremultipliedBgraWithOrWithoutBackground)
{
    struct Case {
        bool transparent;
        Pixel box;
        Pixel outside;
    };
    // Half-transparent red: over nothing, premultiplied; over the white page, blended.
    const Case cases[] = {
        {true, {0, 0, 128, 128}, {0, 0, 0, 0}},
        {false, {127, 127, 255, 255}, {255, 255, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.transparent ? "transparent" : "opaque");
        WebView* target = open(100, 80);
        // Set before the load so that the page is painted with this background from the start.
        // Each case opens its own view, so no setting carries over.
        target->setTransparent(c.transparent);
        load(target, "box.html");
        std::vector<unsigned char> pixels;
        // The first paint after loading may still be empty.
        ASSERT_TRUE(renderUntil(target, pixels, [&] {
            // Zero means the transparent view has painted nothing here yet, and 0x5a that the
            // filler is still in place. Either way the next repaint is awaited.
            return pixelAt(pixels, 100, 35, 35).r != 0 && pixelAt(pixels, 100, 35, 35).r != 0x5a;
        }));
        const Pixel box = pixelAt(pixels, 100, 35, 35);
        const Pixel outside = pixelAt(pixels, 100, 80, 70);
        // Blending and premultiplying may round either way, hence the tolerance of 2. The
        // background outside the box involves no blending and must match exactly.
        EXPECT_NEAR(box.b, c.box.b, 2);
        EXPECT_NEAR(box.g, c.box.g, 2);
        EXPECT_NEAR(box.r, c.box.r, 2);
        EXPECT_NEAR(box.a, c.box.a, 2);
        EXPECT_EQ(outside.b, c.outside.b);
        EXPECT_EQ(outside.g, c.outside.g);
        EXPECT_EQ(outside.r, c.outside.r);
        EXPECT_EQ(outside.a, c.outside.a);
    }
}

TEST_F(WebKitWebViewTest, RenderWritesOnlyThePagesRowsAndColumns)
{
    load(view, "fill.html");
    const int width = view->getWidth();
    const int height = view->getHeight();
    // Three spare pixels per row: 323 * 4 = 1292 bytes for a view 320 wide, of which render may
    // write 1280. Two spare rows below catch writes past the end.
    const int rowSpan = (width + 3) * 4;
    std::vector<unsigned char> pixels;
    ASSERT_TRUE(pumpUntil(*core, [&] {
        if (!view->isDirty())
            return false;
        pixels.assign(static_cast<size_t>(rowSpan) * (height + 2), 0x5a);
        view->render(pixels.data(), rowSpan, 4);
        return pixels[0] == 255 && pixels[3] == 255; // blue, opaque
    }));
    // Rendering takes the repaint, and nothing has run the core since, so the view must be clean
    // again.
    EXPECT_FALSE(view->isDirty());
    // The offset uses the padded row length: 239 * 1292 + 319 * 4 = 310064 at 320 by 240. A
    // renderer that ignored rowSpan would miss this pixel.
    const unsigned char* last =
        &pixels[static_cast<size_t>(height - 1) * rowSpan + (width - 1) * 4];
    EXPECT_EQ(last[0], 255);
    for (int y = 0; y < height + 2; ++y) {
        for (int x = 0; x < rowSpan; ++x) {
            // x counts bytes, not pixels, so the page's own part of a row ends at width * 4.
            // Everything else must still hold the filler; the ASSERT stops at the first stray
            // byte.
            if (y < height && x < width * 4)
                continue;
            ASSERT_EQ(pixels[static_cast<size_t>(y) * rowSpan + x], 0x5a)
                << "at " << x << ", " << y;
        }
    }
}

TEST_F(WebKitWebViewTest, ResizedViewRepaintsAtTheNewSize)
{
    load(view, "fill.html");
    std::vector<unsigned char> pixels;
    // Waits until the page has painted at the old size, so that the resize acts on a page that is
    // already showing.
    ASSERT_TRUE(renderUntil(view, pixels, [&] { return pixels[0] == 255; }));
    view->resize(400, 300);
    EXPECT_EQ(view->getWidth(), 400);
    EXPECT_EQ(view->getHeight(), 300);
    // Each repaint is the new size; the page fills it once it has laid out again.
    ASSERT_TRUE(renderUntil(view, pixels, [&] {
        // Checked on each repaint, not just the last one: a frame of the old size after resize
        // would fail even if a correct one followed.
        EXPECT_EQ(pixels.size(), 400u * 300u * 4u);
        return pixelAt(pixels, 400, 399, 299).b == 255;
    }));
    EXPECT_EQ(pixelAt(pixels, 400, 399, 299).a, 255);
    EXPECT_EQ(ask(view, "window.innerWidth + 'x' + window.innerHeight"), "400x300");
}

TEST_F(WebKitWebViewTest, MissingOrOutsidePagesShowTheNotFoundPage)
{
    // One page does not exist; the others lead outside the base directory by going up, by an
    // absolute path and by way of a subdirectory. The page shown instead still answers "ready", so
    // load succeeds for all of them.
    const char* pages[] = {"missing.html", "../WebKitWebViewTest.cpp", "/etc/hostname",
                           "sub/../../CMakeLists.txt"};
    for (const char* page : pages) {
        SCOPED_TRACE(page);
        load(view, page);
        EXPECT_EQ(ask(view, "document.title"), "Not found");
    }
}

TEST_F(WebKitWebViewTest, OnlyFilesBelowTheBaseDirectoryAreAllowed)
{
    const std::string base = std::string("file://") + TARVOK_UI_TEST_PAGES;
    struct Case {
        std::string uri;
        bool allowed;
    };
    // "/%2e%2e/" is an encoded "..", so paths must be decoded before they are compared. base +
    // "-other" begins with the same text as the base without lying below it, so a plain prefix
    // comparison would wrongly accept it.
    const Case cases[] = {
        {base + "/blank.html", true},
        {base + "/blank.html?x=1#top", true},
        {base + "/sub/../blank.html", true},
        {"about:blank", true},
        {base + "/../WebKitWebViewTest.cpp", false},
        {base + "/%2e%2e/WebKitWebViewTest.cpp", false},
        {base + "-other/page.html", false},
        {"file:///etc/", false},
        {"file:///etc/hostname", false},
        {"file://otherhost" + std::string(TARVOK_UI_TEST_PAGES) + "/blank.html", false},
        {"http://127.0.0.1:1/", false},
        {"https://example.com/", false},
        {"data:text/html,<p>x</p>", false},
    };
    // Puts the question to the core directly without loading anything, so the outside addresses
    // are never contacted.
    for (const Case& c : cases)
        EXPECT_EQ(core->allowsNavigation(c.uri), c.allowed) << c.uri;
}

TEST_F(WebKitWebViewTest, PagesCannotNavigateAway)
{
    // Port 1 is one WebKit refuses by itself, before asking; a port it would try shows ours.
    const char* uris[] = {"http://127.0.0.1:8/", "file:///etc/", "file:///etc/hostname"};
    load(view, "blank.html");
    // Taken from the page rather than built here, so the later comparison uses the same spelling.
    const std::string location = ask(view, "location.href");
    for (const char* uri : uris) {
        SCOPED_TRACE(uri);
        // The view says when it turns a navigation down: after that the page stays.
        std::string log;
        ::testing::internal::CaptureStderr();
        view->executeJavascript(std::string("location.href = '") + uri + "'");
        bool blocked = pumpUntil(*core, [&] {
            // Reading the captured text also ends the capture, so it is started again at once, and
            // the pieces are joined because the message may come in any round.
            log += ::testing::internal::GetCapturedStderr();
            ::testing::internal::CaptureStderr();
            return log.find(uri) != std::string::npos;
        });
        // A capture is still open here, whether the wait succeeded or timed out. It has to be
        // closed before the next address starts one, as gtest allows one at a time.
        log += ::testing::internal::GetCapturedStderr();
        EXPECT_TRUE(blocked) << log;
        EXPECT_THAT(log, HasSubstr("blocked"));
        EXPECT_EQ(ask(view, "location.href"), location);
    }
}

TEST_F(WebKitWebViewTest, NothingOpensARealWindowOrBlocksTheScript)
{
    struct Case {
        const char* name;
        const char* script;
        const char* answer;
    };
    // alert and print return nothing, so the comma expression proves that the script went on. The
    // other three must answer as if the user had dismissed them or no window had opened.
    const Case cases[] = {
        {"alert", "alert('x'), 'went on'", "went on"},
        {"confirm", "confirm('x')", "false"},
        {"prompt", "prompt('x', 'default')", "null"},
        {"window.open", "window.open('blank.html')", "null"},
        {"print", "print(), 'went on'", "went on"},
    };
    load(view, "controls.html");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ask(view, c.script), c.answer);
    }
    // A context menu and a select's list open from the mouse. Shown, or waited for, they would
    // take the mouse: it must still reach the page after them.
    view->setCallback("pressed");
    const struct {
        int x, y;
        WebView::MouseButton button;
    } clicks[] = {{30, 30, WebView::RIGHT}, {30, 125, WebView::LEFT}, {300, 100, WebView::LEFT}};
    // Waits after each click, so a press swallowed by an open menu or list is reported with the
    // position where it got lost.
    for (const auto& press : clicks) {
        click(view, press.x, press.y, press.button);
        ASSERT_TRUE(waitFor(view, "pressed")) << press.x << ", " << press.y;
    }
}

TEST_F(WebKitWebViewTest, MouseButtonsReachThePageWhereThePointerIs)
{
    struct Case {
        WebView::MouseButton button;
        const char* pageButton;
    };
    // The page sees the DOM's button numbers: 0 for left, 1 for middle and 2 for right.
    const Case cases[] = {{WebView::LEFT, "0"}, {WebView::MIDDLE, "1"}, {WebView::RIGHT, "2"}};
    view->setCallback("pressed");
    view->setCallback("clicked");
    load(view, "controls.html");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pageButton);
        click(view, 60, 40, c.button);
        auto pressed = waitFor(view, "pressed");
        ASSERT_TRUE(pressed);
        EXPECT_THAT(pressed->arguments, ElementsAre(c.pageButton, "ok"));
    }
    // Takes out one call. If the middle or right button had also caused a click, a second one
    // would remain and fail the check at the end of the test.
    auto clicked = waitFor(view, "clicked");
    ASSERT_TRUE(clicked);
    EXPECT_THAT(clicked->arguments, ElementsAre("ok"));
    // Away from the button the press reaches the page but not the button.
    click(view, 300, 100, WebView::LEFT);
    auto pressed = waitFor(view, "pressed");
    ASSERT_TRUE(pressed);
    EXPECT_THAT(pressed->arguments, ElementsAre("0", ""));
    EXPECT_EQ(ask(view, "'after'"), "after");
    EXPECT_FALSE(called("clicked"));
}

TEST_F(WebKitWebViewTest, WheelStepsScrollUpForPositiveDeltas)
{
    struct Case {
        int delta;
        const char* pageDirection; // sign of deltaY
        int steps;
    };
    // The signs are opposite: -2 must arrive as two events with a positive deltaY, which scrolls
    // down, and 1 as one event with a negative deltaY.
    const Case cases[] = {{-2, "1", 2}, {1, "-1", 1}};
    view->setCallback("wheel");
    load(view, "controls.html");
    // The wheel call has no position of its own, so the pointer is first placed over the page.
    view->injectMouseMove(300, 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delta);
        view->injectMouseWheel(c.delta);
        for (int step = 0; step < c.steps; ++step) {
            auto wheel = waitFor(view, "wheel");
            ASSERT_TRUE(wheel);
            EXPECT_THAT(wheel->arguments, ElementsAre(c.pageDirection));
        }
        // The expected steps have been taken out by now; once this answer is here, any surplus one
        // would be in the list.
        EXPECT_EQ(ask(view, "'after'"), "after");
        EXPECT_FALSE(called("wheel"));
    }
}

TEST_F(WebKitWebViewTest, TextFocusFollowsTextFieldsInEveryFrame)
{
    struct Case {
        const char* element;
        const char* focus;
        bool text;
    };
    const Case cases[] = {
        {"input", "document.getElementById('name').focus()", true},
        {"textarea", "document.getElementById('notes').focus()", true},
        {"contenteditable", "document.getElementById('editable').focus()", true},
        {"input in a frame", "frames.frameChat.document.getElementById('message').focus()", true},
        {"checkbox", "document.getElementById('check').focus()", false},
        {"button", "document.getElementById('ok').focus()", false},
    };
    load(view, "controls.html");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        // The focus message is posted before the answer, so it has arrived with it.
        ASSERT_EQ(ask(view, std::string("(") + c.focus + ", 'focused')"), "focused");
        EXPECT_EQ(view->hasTextFocus(), c.text);
        // Both documents are blurred because focus inside a frame makes the frame element the
        // active one in the top page. The next case then starts without focus.
        ASSERT_EQ(ask(view,
                      "(document.activeElement.blur(), "
                      "frames.frameChat.document.activeElement.blur(), 'blurred')"),
                  "blurred");
        EXPECT_FALSE(view->hasTextFocus());
    }
    // The literal is split because a hex escape takes in every hex digit after it: unsplit, the f
    // of "focus" would become part of the escape. This name must not reach the listener.
    EXPECT_FALSE(called("\x01"
                        "focus"));
}

// A page put out of sight and back (as the game does with every page it switches away from)
// still takes the keyboard.
TEST_F(WebKitWebViewTest, APageShownAgainStillTakesKeys)
{
    view->setCallback("typed");
    load(view, "controls.html");
    view->setVisible(false);
    view->setVisible(true);
    // Focused by the page's own script, as the chat field is: no click gives the view focus.
    view->executeJavascript("document.getElementById('name').focus();");
    // Typing waits for the focus to be reported, because the script above is merely queued when
    // the call returns.
    ASSERT_TRUE(pumpUntil(*core, [&] { return view->hasTextFocus(); }));
    type(view, OIS::KC_H, 'h');
    auto typed = waitFor(view, "typed");
    ASSERT_TRUE(typed);
    EXPECT_THAT(typed->arguments, ElementsAre("h"));
}

TEST_F(WebKitWebViewTest, TypedTextEditsTheFocusedField)
{
    view->setCallback("typed");
    view->setCallback("submitted");
    load(view, "controls.html");
    click(view, 60, 90, WebView::LEFT);
    ASSERT_TRUE(pumpUntil(*core, [&] { return view->hasTextFocus(); }));
    // Each row holds the whole field after its key. The second key types 0xe9 on the E key, so the
    // text and not the key code decides the character, and the double l shows that a repeated key
    // is not swallowed.
    const struct {
        int keyCode;
        unsigned int text;
        const char* value;
    } keys[] = {
        {OIS::KC_H, 'h', "h"},
        {OIS::KC_E, 0xe9, "h\xc3\xa9"},
        {OIS::KC_L, 'l', "h\xc3\xa9l"},
        {OIS::KC_L, 'l', "h\xc3\xa9ll"},
        {OIS::KC_O, 'o', "h\xc3\xa9llo"},
        {OIS::KC_BACK, 8, "h\xc3\xa9ll"},
    };
    // Each key's callback is awaited before the next key, so a lost or reordered key fails at its
    // own row.
    for (const auto& key : keys) {
        SCOPED_TRACE(key.value);
        type(view, key.keyCode, key.text);
        auto typed = waitFor(view, "typed");
        ASSERT_TRUE(typed);
        EXPECT_THAT(typed->arguments, ElementsAre(key.value));
    }
    type(view, OIS::KC_RETURN, 13);
    auto submitted = waitFor(view, "submitted");
    ASSERT_TRUE(submitted);
    EXPECT_THAT(submitted->arguments, ElementsAre("h\xc3\xa9ll"));
}

TEST_F(WebKitWebViewTest, KeysWithoutTextReachThePageByName)
{
    struct Case {
        int keyCode;
        unsigned int text;
        const char* name;
    };
    // Escape, Return and Backspace come with a control character as text, the arrow and function
    // keys with 0. Both kinds must reach the page under the key's name, while a letter is named by
    // its character.
    const Case cases[] = {
        {OIS::KC_ESCAPE, 27, "Escape"},  {OIS::KC_RETURN, 13, "Enter"},
        {OIS::KC_BACK, 8, "Backspace"},  {OIS::KC_LEFT, 0, "ArrowLeft"},
        {OIS::KC_PGDOWN, 0, "PageDown"}, {OIS::KC_F1, 0, "F1"},
        {OIS::KC_DELETE, 0, "Delete"},   {OIS::KC_A, 'a', "a"},
    };
    view->setCallback("keyDown");
    load(view, "controls.html");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        type(view, c.keyCode, c.text);
        auto key = waitFor(view, "keyDown");
        ASSERT_TRUE(key);
        EXPECT_THAT(key->arguments, ElementsAre(c.name));
    }
}

TEST_F(WebKitWebViewTest, ZoomStepsAndStopsAtItsBounds)
{
    // The page's width in CSS pixels is the view's width over the zoom level.
    const auto zoomOfPage = [&] { return 320.0 / std::stod(ask(view, "window.innerWidth")); };
    load(view, "blank.html");
    view->zoomIn();
    // innerWidth is a whole number: 320 / 1.1 is about 290.9, and 290 or 291 both give a zoom
    // within 0.01 of 1.1.
    EXPECT_NEAR(zoomOfPage(), 1.1, 0.01);
    for (int i = 0; i < 30; ++i)
        view->zoomOut();
    EXPECT_NEAR(zoomOfPage(), 0.3, 0.01);
    for (int i = 0; i < 40; ++i)
        view->zoomIn();
    // The tolerance is wider here because one pixel weighs more: 320 / 3 is about 106.7, and 106
    // gives 3.02 while 107 gives 2.99.
    EXPECT_NEAR(zoomOfPage(), 3.0, 0.05);
}

TEST(WebKitWebCoreTest, KeepsTheCLocale)
{
    // A German environment would make 1.5 print as "1,5" if GTK were let set the locale;
    // C.UTF-8 is the one always installed, and only differs from "C" in its name.
    setenv("LC_ALL", "C.UTF-8", 1);
    setenv("LC_NUMERIC", "de_DE.UTF-8", 1);
    // A null locale only queries. The answer is copied because later setlocale calls may overwrite
    // the storage it points to.
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    WebKitWebCore core;
    coreCreated = true;
    core.update();
    EXPECT_EQ(std::setlocale(LC_NUMERIC, nullptr), before);
    // LC_ALL takes precedence over LC_NUMERIC in the environment, so a locale set from there would
    // show up here as "C.UTF-8".
    EXPECT_EQ(std::setlocale(LC_ALL, nullptr), std::string("C"));
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", 1.5);
    EXPECT_STREQ(text, "1.5");
}

TEST(WebKitWebCoreTest, ASecondCoreWorksAfterTheFirstIsGone)
{
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Lives in the loop body, so the first core is destroyed before the second round builds
        // its own in the same process.
        WebKitWebCore core;
        coreCreated = true;
        core.setBaseDirectory(TARVOK_UI_TEST_PAGES);
        Recorder recorder;
        WebView* first = core.createWebView(64, 64);
        WebView* second = core.createWebView(64, 64);
        for (WebView* view : {first, second}) {
            view->setListener(&recorder);
            view->setCallback("ready");
            view->loadFile("blank.html");
            view->executeJavascript("engine.ready(document.title)");
        }
        // The two views may answer in either order, so the number of calls is awaited and both are
        // then checked for the same title.
        ASSERT_TRUE(pumpUntil(core, [&] { return recorder.calls.size() == 2; }));
        for (const Call& call : recorder.calls)
            EXPECT_THAT(call.arguments, ElementsAre("Blank"));
    }
}

TEST(WebKitWebCoreTest, NeedsAnXDisplay)
{
    // Takes effect only in a process where no earlier test built a core, for example when this
    // test is run by itself.
    if (coreCreated)
        GTEST_SKIP() << "GTK already has its display in this process";
    // Copied into a string because the pointer from getenv need not stay valid once the variable
    // is removed.
    const std::string display = getenv("DISPLAY") ? getenv("DISPLAY") : "";
    unsetenv("DISPLAY");
    try {
        WebKitWebCore core;
        ADD_FAILURE() << "created without a display";
    } catch (const std::runtime_error& error) {
        EXPECT_THAT(error.what(), HasSubstr("X display"));
    }
    setenv("DISPLAY", display.c_str(), 1);
}

} // namespace
