#pragma once
#include <cstddef>
#include <vector>

namespace Lumbra {

class IKeyListener;
class IMouseListener;

// Listener registry shared by every input device implementation.
//
// Listeners may register or unregister listeners (themselves included) while an
// event is delivered: delivery walks a snapshot and skips every listener removed
// since the snapshot was taken, so no destroyed listener is called, even when a
// new listener reuses its address.
class IControllerManagerImp {
public:
    virtual ~IControllerManagerImp() = default;

    void addKeyListener(IKeyListener* listener);
    void removeKeyListener(IKeyListener* listener);
    void addMouseListener(IMouseListener* listener);
    void removeMouseListener(IMouseListener* listener);

    const std::vector<IKeyListener*>& getKeyListeners() const { return keyListeners; }
    const std::vector<IMouseListener*>& getMouseListeners() const { return mouseListeners; }

protected:
    template <typename Listener, typename Call>
    void deliver(const std::vector<Listener*>& listeners, Call call);

    std::vector<IKeyListener*> keyListeners;
    std::vector<IMouseListener*> mouseListeners;

private:
    void noteRemoval(const void* listener);

    // Listeners removed while any delivery runs; cleared when the outermost one ends.
    std::vector<const void*> removedDuringDelivery;
    int deliveryDepth = 0;
};

template <typename Listener, typename Call>
void IControllerManagerImp::deliver(const std::vector<Listener*>& listeners, Call call)
{
    if (listeners.empty())
        return;
    const std::vector<Listener*> snapshot(listeners);
    const std::size_t removedAtStart = removedDuringDelivery.size();
    struct Depth {
        IControllerManagerImp& imp;
        explicit Depth(IControllerManagerImp& imp) : imp(imp) { ++imp.deliveryDepth; }
        ~Depth()
        {
            if (--imp.deliveryDepth == 0)
                imp.removedDuringDelivery.clear();
        }
    } depth(*this);
    for (Listener* listener : snapshot) {
        bool removed = false;
        for (std::size_t i = removedAtStart; i < removedDuringDelivery.size() && !removed; ++i)
            removed = removedDuringDelivery[i] == listener;
        if (!removed)
            call(listener);
    }
}

} // namespace Lumbra
