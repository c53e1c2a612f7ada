#pragma once

#include "core/DelegateImpl.h"
#include "core/Method.h"

namespace Lumbra {

class Event;

// Value handle to a shared DelegateImpl; every handle holds one reference.
class Delegate {
public:
    Delegate() noexcept = default;
    // Takes a reference; a freshly created impl is thus owned by the handle.
    explicit Delegate(DelegateImpl* impl);
    Delegate(const Delegate& other);
    Delegate(Delegate&& other) noexcept;
    Delegate& operator=(const Delegate& other);
    Delegate& operator=(Delegate&& other) noexcept;
    ~Delegate();

    template <class T>
    static Delegate fromMethod(typename Method<T>::Object* object, void (T::*method)(Event*))
    {
        return Delegate(new Method<T>(object, method));
    }

    // Does nothing for an empty handle.
    void invoke(Event* e) const;

    DelegateImpl* get() const { return impl; }
    explicit operator bool() const { return impl != nullptr; }
    void reset();

    // Same binding (DelegateImpl::equals); two empty handles are equal.
    bool operator==(const Delegate& other) const;
    bool operator!=(const Delegate& other) const { return !(*this == other); }

private:
    DelegateImpl* impl = nullptr;
};

} // namespace Lumbra
