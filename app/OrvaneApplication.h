#pragma once
#include "app/BasicApplication.h"

#include <memory>
#include <string>

namespace Lumbra {
class GameFlow;
}

namespace Orvane {

// The game: the engine's application plus the game's pages, its scene and its flow.
class Application : public Lumbra::BasicApplication {
public:
    // startLevel: a level played straight away, past the menus; empty: the start menu.
    explicit Application(std::string startLevel = std::string());
    ~Application() override;

    void createScene() override;
    void createUserInterface() override;

    Lumbra::GameFlow* getFlow() const { return flow.get(); }

private:
    std::string startLevel;
    // Goes before the pages it answers through: the engine's application deletes them later.
    std::unique_ptr<Lumbra::GameFlow> flow;
};

} // namespace Orvane
