#pragma once

#include "core/RefCountBase.h"

namespace Lumbra {

class Event;

// A callable listener target. Concrete classes name themselves through kind() so that
// equals() and removal can tell them apart without RTTI on the hot path.
class DelegateImpl : public RefCountBase {
public:
    // kind() of every Method<T>; other delegate classes choose other values.
    static constexpr int METHOD_KIND = 1;

    virtual int kind() const = 0;
    virtual bool equals(const DelegateImpl& other) const = 0;
    virtual void invoke(Event* e) = 0;

    // The object whose member the delegate calls, or null for delegates not bound to one.
    // EventDispatcher::removeEventListenersOf matches on it.
    virtual const void* boundObject() const;

protected:
    ~DelegateImpl() override;
};

} // namespace Lumbra
