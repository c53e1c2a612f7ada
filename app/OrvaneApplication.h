#pragma once
#include "app/BasicApplication.h"

namespace Orvane {

// The game: the engine's application plus the game's scene and user interface.
class Application : public Lumbra::BasicApplication {
public:
    Application() : Lumbra::BasicApplication("Orvane") {}

    void createScene() override;
    void createUserInterface() override;
};

} // namespace Orvane
