#pragma once

namespace Lumbra {

class WebPageUI;

// Creates every page of the game with the callbacks it may use, and shows the start menu.
class GamePages {
public:
    static void registerAll(WebPageUI& ui);
};

} // namespace Lumbra
