#pragma once

namespace Ogre {
class RenderWindow;
}

namespace LumbraTest {

// Resizes the window behind Ogre's back, as a window manager does when the user
// drags its border: the game only learns of it from the window's messages.
// (Kept apart from the tests: Xlib's macros clash with GoogleTest's names.)
void resizeAsTheUserWould(Ogre::RenderWindow* window, unsigned width, unsigned height);

} // namespace LumbraTest
