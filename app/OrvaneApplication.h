#pragma once
#include "app/BasicApplication.h"

namespace Orvane {

class DemoRun;

// The game: the engine's application plus the game's scene and user interface.
class Application : public Lumbra::BasicApplication {
public:
    Application() : Lumbra::BasicApplication("Orvane") {}
    // The level goes before the services it stands on.
    ~Application() override;

    void createScene() override;
    void createUserInterface() override;

private:
    DemoRun* demo = nullptr;
};

} // namespace Orvane
