#pragma once

#include "core/Delegate.h"
#include "core/Method.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Lumbra {

class Event;

// Synchronous, per-type multicast of events to reference-counted delegates.
//
// Event ownership: an event belongs to the outermost raise() that delivers it.
// - If that dispatcher deletes after raising (game objects and components), the event must
//   come from new; it is deleted exactly once, after that outermost delivery has finished.
//   A nested raise of the same event (an owner forwarding its component's event, a listener
//   re-raising it) never deletes it, so every listener of every dispatcher involved sees a
//   live event and nothing is freed twice.
// - On any other dispatcher (levels, user interface, network, gesture capture) the caller of
//   raise() keeps the event and frees it (or raises a stack object); a deleting dispatcher
//   reached by forwarding leaves such an event alone.
//
// Delivery is re-entrant: listeners may raise, add listeners, remove listeners (their own
// included) or destroy the dispatcher while it delivers.
class EventDispatcher {
public:
    struct ListenerEntry {
        Delegate delegate;
        std::string tag; // carried for callers that name their listeners; plays no part in delivery
    };

    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    void addEventListener(const std::string& type, const Delegate& listener,
                          const std::string& tag = std::string());

    // T is taken from the member function, so a subclass may pass `this` with a base's member.
    template <class T>
    void addEventListener(const std::string& type, typename Method<T>::Object* object,
                          void (T::*method)(Event*))
    {
        addEventListener(type, Delegate::fromMethod<T>(object, method));
    }

    void addEventListenerForAll(const Delegate& listener, const std::string& tag = std::string());

    // Calls the listeners of e's type in the order they were added, then the listeners of all
    // types. Listeners added during the delivery are not called for e; listeners removed
    // during it are not called any more. Ownership of e: see above.
    void raise(Event* e, bool setSource);

    // Removes every Method delegate bound to object, from every type and from the all-types
    // list; the others keep their order. True when anything was removed.
    bool removeEventListenersOf(const void* object);

    bool getDeleteAfterRaise() const { return deleteAfterRaise; }
    std::size_t getListenerCount(const std::string& type) const;
    std::size_t getListenerCountForAll() const { return allListeners.size(); }

protected:
    void setDeleteAfterRaise(bool value) { deleteAfterRaise = value; }

private:
    using ListenerList = std::vector<ListenerEntry>;

    static bool isListed(const ListenerList& list, const DelegateImpl* impl);

    bool deleteAfterRaise = false;
    ListenerList allListeners;
    std::map<std::string, ListenerList, std::less<>> listeners;
    // Bumped by every removal, so an ongoing delivery knows when to re-check its snapshot.
    std::uint32_t removalCount = 0;
};

} // namespace Lumbra
