#pragma once

namespace Lumbra {

// Registers itself with the controller manager for its whole lifetime.
class IKeyListener {
public:
    IKeyListener();
    virtual ~IKeyListener();
    IKeyListener(const IKeyListener&) = delete;
    IKeyListener& operator=(const IKeyListener&) = delete;
};

} // namespace Lumbra
