#pragma once
#include "app/BasicApplication.h"

#include <string>

namespace Lumbra {
class GameSession;
}

namespace Orvane {

// The game: the engine's application plus the game's scene and user interface.
class Application : public Lumbra::BasicApplication {
public:
    // startLevel: the level played at start; empty: the setting "START_LEVEL" of config.lua,
    // else "level1".
    explicit Application(std::string startLevel = std::string());
    // The level goes before the services it stands on.
    ~Application() override;

    void createScene() override;
    void createUserInterface() override;

    Lumbra::GameSession* getSession() const { return session; }

private:
    std::string startLevel;
    Lumbra::GameSession* session = nullptr;
};

} // namespace Orvane
