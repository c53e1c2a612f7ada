#pragma once

#include "core/Event.h"
#include "core/EventDispatcher.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace LumbraTest {

// Writes its name to a shared log when called, then runs an optional action.
class Listener {
public:
    Listener(std::string name, std::vector<std::string>& log) : name(std::move(name)), log(log) {}

    void onEvent(Lumbra::Event* e)
    {
        log.push_back(name);
        lastSource = e->getSource();
        if (action) {
            action(e);
        }
    }

    std::string name;
    std::vector<std::string>& log;
    std::function<void(Lumbra::Event*)> action;
    Lumbra::EventDispatcher* lastSource = nullptr;
};

} // namespace LumbraTest
