#pragma once

namespace Lumbra {

struct KeyMessage;

// Receives every key the keyboard hook sees, before anything may hold keys back from the game.
class HookListener {
public:
    virtual ~HookListener() = default;
    virtual void receiveKeyMessage(const KeyMessage& key) = 0;
};

} // namespace Lumbra
