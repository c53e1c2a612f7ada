/*
 * Sends a plain X resize request for the render window over the connection Ogre already holds.
 */
#include "UserResize.h"

#include <OGRE/OgreRenderWindow.h>

#include <X11/Xlib.h>

namespace LumbraTest {

void resizeAsTheUserWould(Ogre::RenderWindow* window, unsigned width, unsigned height)
{
    Display* display = nullptr;
    Window handle = 0;
    window->getCustomAttribute("XDISPLAY", &display);
    window->getCustomAttribute("WINDOW", &handle);
    XResizeWindow(display, handle, width, height);
    // Sends the buffered request without waiting for it to take effect.
    XFlush(display);
}

} // namespace LumbraTest
