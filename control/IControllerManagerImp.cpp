/*
 * Keeps the key and mouse listener lists free of duplicates, and notes removals made during a
 * delivery so that deliver() can skip those listeners in its snapshot.
 */
#include "control/IControllerManagerImp.h"

#include <algorithm>

namespace Lumbra {

namespace {
template <typename T>
bool appendUnique(std::vector<T*>& list, T* item)
{
    if (std::find(list.begin(), list.end(), item) != list.end())
        return false;
    list.push_back(item);
    return true;
}

template <typename T>
bool removeItem(std::vector<T*>& list, T* item)
{
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end())
        return false;
    // Erasing keeps the others in order, so listeners are called in the order they registered.
    list.erase(it);
    return true;
}
} // namespace

void IControllerManagerImp::addKeyListener(IKeyListener* listener)
{
    appendUnique(keyListeners, listener);
}

void IControllerManagerImp::removeKeyListener(IKeyListener* listener)
{
    if (removeItem(keyListeners, listener))
        noteRemoval(listener);
}

void IControllerManagerImp::addMouseListener(IMouseListener* listener)
{
    appendUnique(mouseListeners, listener);
}

void IControllerManagerImp::removeMouseListener(IMouseListener* listener)
{
    if (removeItem(mouseListeners, listener))
        noteRemoval(listener);
}

void IControllerManagerImp::noteRemoval(const void* listener)
{
    // Outside a delivery there is no snapshot to guard, and nothing would clear the entry until
    // the next delivery ended.
    if (deliveryDepth > 0)
        removedDuringDelivery.push_back(listener);
}

} // namespace Lumbra
