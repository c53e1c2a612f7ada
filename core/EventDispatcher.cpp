#include "core/EventDispatcher.h"

#include "core/Event.h"

#include <algorithm>

namespace Lumbra {

namespace {

// One per raise() in progress, innermost first. Lets a nested raise see that its event is
// already being delivered (so it must not delete it) and lets a dying dispatcher tell the
// deliveries that still run on it to stop.
struct RaiseFrame {
    const Event* event;
    const EventDispatcher* dispatcher; // null once the dispatcher was destroyed
    RaiseFrame* outer;
};

thread_local RaiseFrame* innermostRaise = nullptr;

// The listener snapshots of all raises in progress, stacked: each raise appends its own and
// truncates back when done. After warm-up a raise allocates nothing for its snapshot.
thread_local std::vector<DelegateImpl*> snapshots;

bool isBeingDelivered(const Event* e)
{
    for (const RaiseFrame* frame = innermostRaise; frame != nullptr; frame = frame->outer) {
        if (frame->event == e) {
            return true;
        }
    }
    return false;
}

} // namespace

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher()
{
    for (RaiseFrame* frame = innermostRaise; frame != nullptr; frame = frame->outer) {
        if (frame->dispatcher == this) {
            frame->dispatcher = nullptr;
        }
    }
}

void EventDispatcher::addEventListener(const std::string& type, const Delegate& listener,
                                       const std::string& tag)
{
    listeners[type].push_back(ListenerEntry{listener, tag});
}

void EventDispatcher::addEventListenerForAll(const Delegate& listener, const std::string& tag)
{
    allListeners.push_back(ListenerEntry{listener, tag});
}

void EventDispatcher::raise(Event* e, bool setSource)
{
    if (e == nullptr) {
        return;
    }
    if (setSource) {
        e->source = this;
    }

    RaiseFrame frame{e, this, innermostRaise};
    const bool deleteWhenDone = deleteAfterRaise && !isBeingDelivered(e);
    const std::size_t base = snapshots.size();

    // Unwinds on return and on a throwing listener alike.
    struct Finish {
        RaiseFrame& frame;
        std::size_t base;
        bool deleteWhenDone;
        Event* e;
        ~Finish()
        {
            innermostRaise = frame.outer;
            for (std::size_t i = base; i < snapshots.size(); ++i) {
                snapshots[i]->release();
            }
            snapshots.resize(base);
            if (deleteWhenDone) {
                delete e;
            }
        }
    } finish{frame, base, deleteWhenDone, e};
    innermostRaise = &frame;

    auto typed = listeners.find(e->type);
    if (typed == listeners.end()) {
        typed = listeners.emplace(e->type, ListenerList()).first;
    }
    const ListenerList& typedListeners = typed->second; // map nodes stay put

    // Snapshot both lists up front: listeners added while delivering are not called for e.
    for (const ListenerEntry& entry : typedListeners) {
        if (DelegateImpl* impl = entry.delegate.get()) {
            impl->addRef();
            snapshots.push_back(impl);
        }
    }
    const std::size_t typedEnd = snapshots.size();
    for (const ListenerEntry& entry : allListeners) {
        if (DelegateImpl* impl = entry.delegate.get()) {
            impl->addRef();
            snapshots.push_back(impl);
        }
    }
    const std::size_t end = snapshots.size();
    const std::uint32_t removalsBefore = removalCount;

    for (std::size_t i = base; i < end; ++i) {
        if (frame.dispatcher == nullptr) {
            break; // a listener destroyed this dispatcher
        }
        DelegateImpl* impl = snapshots[i]; // by index: nested raises may grow the vector
        // A removed listener's object may already be gone; only look when something was removed.
        if (removalCount != removalsBefore &&
            !isListed(i < typedEnd ? typedListeners : allListeners, impl)) {
            continue;
        }
        impl->invoke(e);
    }
}

bool EventDispatcher::removeEventListenersOf(const void* object)
{
    const auto boundToObject = [object](const ListenerEntry& entry) {
        const DelegateImpl* impl = entry.delegate.get();
        return impl != nullptr && impl->kind() == DelegateImpl::METHOD_KIND &&
            impl->boundObject() == object;
    };
    const auto removeFrom = [&boundToObject](ListenerList& list) {
        const auto first = std::remove_if(list.begin(), list.end(), boundToObject);
        const bool any = first != list.end();
        list.erase(first, list.end());
        return any;
    };

    bool removed = removeFrom(allListeners);
    for (auto& typed : listeners) {
        removed = removeFrom(typed.second) || removed;
    }
    if (removed) {
        ++removalCount;
    }
    return removed;
}

std::size_t EventDispatcher::getListenerCount(const std::string& type) const
{
    const auto typed = listeners.find(type);
    return typed == listeners.end() ? 0 : typed->second.size();
}

bool EventDispatcher::isListed(const ListenerList& list, const DelegateImpl* impl)
{
    return std::any_of(list.begin(), list.end(),
                       [impl](const ListenerEntry& entry) { return entry.delegate.get() == impl; });
}

} // namespace Lumbra
