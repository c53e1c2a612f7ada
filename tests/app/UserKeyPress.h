#pragma once

namespace Ogre {
class RenderWindow;
}

namespace LumbraTest {

// Presses and releases the key named keyName ("d", "space") on the window, as a person at the
// keyboard would; the X server has taken both before this returns.
// (Kept apart from the tests: Xlib's macros clash with GoogleTest's names.)
void pressKeyAsTheUserWould(Ogre::RenderWindow* window, const char* keyName);

} // namespace LumbraTest
