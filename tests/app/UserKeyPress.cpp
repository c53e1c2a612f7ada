#include "UserKeyPress.h"

#include <OGRE/OgreRenderWindow.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <stdexcept>

namespace LumbraTest {

void pressKeyAsTheUserWould(Ogre::RenderWindow* window, const char* keyName)
{
    // A connection of its own, as the keyboard is another client than the game.
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        throw std::runtime_error("no X display for the key press");
    Window handle = 0;
    window->getCustomAttribute("WINDOW", &handle);
    XSetInputFocus(display, handle, RevertToPointerRoot, CurrentTime);
    const KeyCode code = XKeysymToKeycode(display, XStringToKeysym(keyName));
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    XSync(display, False);
    XCloseDisplay(display);
}

} // namespace LumbraTest
