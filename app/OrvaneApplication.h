#pragma once
#include "app/BasicApplication.h"

#include <string>

namespace Orvane {

// The game: the engine's application plus the game's pages, its scene and its flow.
class Application : public Lumbra::BasicApplication {
public:
    // startLevel: a level played straight away, past the menus; empty: the start menu.
    explicit Application(std::string startLevel = std::string());

    void createScene() override;
    void createUserInterface() override;

private:
    std::string startLevel;
};

} // namespace Orvane
