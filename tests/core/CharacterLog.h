#pragma once

#include "core/CharacterChangedEvent.h"
#include "core/EventDispatcher.h"

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace LumbraTest {

// Records every CharacterChangedEvent raised on one object as "TYPE(value)", e.g.
// "HEALTH_CHANGED(-50)", and whether each came with that object as its source.
class CharacterLog {
public:
    explicit CharacterLog(Lumbra::EventDispatcher& character) : character(&character)
    {
        character.addEventListenerForAll(
            Lumbra::Delegate::fromMethod<CharacterLog>(this, &CharacterLog::onEvent));
    }
    ~CharacterLog()
    {
        if (character != nullptr) {
            character->removeEventListenersOf(this);
        }
    }
    CharacterLog(const CharacterLog&) = delete;
    CharacterLog& operator=(const CharacterLog&) = delete;

    // For a character the test lets die with the log still in place.
    void forget() { character = nullptr; }

    void onEvent(Lumbra::Event* e)
    {
        auto* change = dynamic_cast<Lumbra::CharacterChangedEvent*>(e);
        if (change == nullptr) {
            return;
        }
        const std::string type = change->getType();
        std::ostringstream entry;
        entry << type.substr(type.rfind("::") + 2) << "(" << change->getValue() << ")";
        entries.push_back(entry.str());
        fromCharacter = fromCharacter && e->getSource() == character;
        if (action) {
            action(change);
        }
    }

    std::vector<std::string> entries;
    bool fromCharacter = true;
    std::function<void(Lumbra::CharacterChangedEvent*)> action;

private:
    Lumbra::EventDispatcher* character;
};

} // namespace LumbraTest
