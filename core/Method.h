#pragma once

#include "core/DelegateImpl.h"

namespace Lumbra {

class Event;

// Binds one member function of one object of class T.
template <class T>
class Method final : public DelegateImpl {
public:
    static constexpr int KIND = METHOD_KIND;

    using Object = T;
    using Function = void (T::*)(Event*);

    Method(T* object, Function method) : object(object), method(method) {}

    int kind() const override { return KIND; }

    bool equals(const DelegateImpl& other) const override
    {
        if (other.kind() != KIND) {
            return false;
        }
        // Same kind but another T is a different binding, even at the same address.
        const auto* that = dynamic_cast<const Method<T>*>(&other);
        return that != nullptr && that->object == object && that->method == method;
    }

    void invoke(Event* e) override { (object->*method)(e); }

    const void* boundObject() const override { return object; }

    T* getObject() const { return object; }
    Function getMethod() const { return method; }

private:
    ~Method() override = default;

    T* object;
    Function method;
};

} // namespace Lumbra
