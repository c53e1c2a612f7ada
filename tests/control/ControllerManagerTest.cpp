/*
 * Feeds OIS key and mouse events straight into an OISControllerManagerImp and checks which
 * listeners hear them, in what order, and what happens when a device is blocked or the listener
 * list changes during a dispatch. The stub listeners append "name.event" strings to one file-wide
 * log, and the tests compare it with the expected sequence. The log outlives each test, so the
 * fixture clears it on construction and the tests clear it again between steps.
 */
#include "control/ControllerManager.h"
#include "control/OISControllerManagerImp.h"
#include "control/OISKeyListener.h"
#include "control/OISMouseListener.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace Lumbra;

namespace {

std::vector<std::string> calls;

struct Keys : OISKeyListener {
    explicit Keys(std::string name, bool result = true) : name(std::move(name)), result(result) {}
    bool keyPressed(const OIS::KeyEvent&) override
    {
        calls.push_back(name + ".press");
        // Runs after the entry is logged. The callback may change the registry but must not
        // destroy this object, since result is read afterwards.
        if (onPress)
            onPress();
        return result;
    }
    bool keyReleased(const OIS::KeyEvent&) override
    {
        calls.push_back(name + ".release");
        return result;
    }
    std::string name;
    bool result;
    std::function<void()> onPress;
};

struct Mouse : OISMouseListener {
    explicit Mouse(std::string name) : name(std::move(name)) {}
    bool mouseMoved(const OIS::MouseEvent&) override { return log("move"); }
    bool mousePressed(const OIS::MouseEvent&, OIS::MouseButtonID id) override
    {
        // OIS numbers the left button 0 and the right one 1, so the MB_Right sent by mouseAll() is
        // logged as "press1".
        return log("press" + std::to_string(id));
    }
    bool mouseReleased(const OIS::MouseEvent&, OIS::MouseButtonID) override
    {
        return log("release");
    }
    bool log(const std::string& what)
    {
        calls.push_back(name + "." + what);
        return true;
    }
    std::string name;
};

class ControllerManagerTest : public testing::Test {
protected:
    ControllerManagerTest()
    {
        calls.clear();
        manager.imp = imp.get();
    }
    // This body runs before any member is destroyed, so the manager is torn down with a null imp
    // and the unique_ptr stays the only owner.
    ~ControllerManagerTest() override { manager.imp = nullptr; }

    void press() { imp->keyPressed(OIS::KeyEvent(nullptr, OIS::KC_A, 'a')); }
    void release() { imp->keyReleased(OIS::KeyEvent(nullptr, OIS::KC_A, 'a')); }
    void mouseAll()
    {
        OIS::MouseState state;
        OIS::MouseEvent e(nullptr, state);
        imp->mouseMoved(e);
        imp->mousePressed(e, OIS::MB_Right);
        imp->mouseReleased(e, OIS::MB_Right);
    }

    std::unique_ptr<OISControllerManagerImp> imp = std::make_unique<OISControllerManagerImp>();
    ControllerManager manager;
};

} // namespace

TEST_F(ControllerManagerTest, ListenersRegisterForTheirLifetimeInOrderWithoutDuplicates)
{
    auto first = std::make_unique<Keys>("first", false); // false must not stop later listeners
    Keys second("second");
    imp->addKeyListener(&second); // already registered by construction
    press();
    // A single "second.press" shows that the repeated addKeyListener call had no effect.
    EXPECT_EQ(calls, (std::vector<std::string>{"first.press", "second.press"}));

    first.reset();
    calls.clear();
    press();
    release();
    EXPECT_EQ(calls, (std::vector<std::string>{"second.press", "second.release"}));
    EXPECT_EQ(imp->getKeyListeners().size(), 1u);
}

TEST_F(ControllerManagerTest, BlockingSwallowsOnlyThatDevice)
{
    Keys keys("k");
    Mouse mouse("m");

    struct Case {
        bool keyboardBlocked, mouseBlocked;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {false, false, {"k.press", "k.release", "m.move", "m.press1", "m.release"}},
        {true, false, {"m.move", "m.press1", "m.release"}},
        {false, true, {"k.press", "k.release"}},
        {true, true, {}},
    };
    // Each row sets both flags, so nothing carries over from the row before.
    for (const Case& c : cases) {
        calls.clear();
        imp->setKeyboardBlocked(c.keyboardBlocked);
        imp->setMouseBlocked(c.mouseBlocked);
        press();
        release();
        mouseAll();
        EXPECT_EQ(calls, c.expected)
            << "keyboard " << c.keyboardBlocked << " mouse " << c.mouseBlocked;
    }
}

TEST_F(ControllerManagerTest, DispatchSurvivesListenersChangingTheRegistry)
{
    Keys a("a"), c("c");
    auto b = std::make_unique<Keys>("b");
    std::unique_ptr<Keys> added;
    // a destroys b (later in the list) and creates d; a then removes itself.
    a.onPress = [&] {
        // Frees a listener that the running dispatch has yet to reach; it has to be skipped, not
        // called through a stale pointer.
        b.reset();
        if (!added)
            added = std::make_unique<Keys>("d");
        imp->removeKeyListener(&a);
    };
    press();
    // d joined during this press, so it first hears the next one.
    EXPECT_EQ(calls, (std::vector<std::string>{"a.press", "c.press"}));

    calls.clear();
    press();
    EXPECT_EQ(calls, (std::vector<std::string>{"c.press", "d.press"}));
}
