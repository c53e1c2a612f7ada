#pragma once

namespace Lumbra {

// Registers itself with the controller manager for its whole lifetime.
class IMouseListener {
public:
    IMouseListener();
    virtual ~IMouseListener();
    IMouseListener(const IMouseListener&) = delete;
    IMouseListener& operator=(const IMouseListener&) = delete;
};

} // namespace Lumbra
