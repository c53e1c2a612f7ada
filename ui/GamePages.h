#pragma once

namespace Lumbra {

class AwesomiumUI;

// Creates every page of the game with the callbacks it may use, and shows the start menu.
class GamePages {
public:
    static void registerAll(AwesomiumUI& ui);
};

} // namespace Lumbra
