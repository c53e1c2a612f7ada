#pragma once
// LiveCall<&Class::member>::call: the member as a free function for the script
// bindings, which first checks that the object it is called on, and every game
// object or component passed to it, still exists. Scripts hold plain pointers
// to objects the engine owns and may destroy; a stale one must give a script
// error, not a use after free.
#include "core/GameObject.h"
#include "core/GameObjectComponent.h"
#include "core/LiveObjects.h"
#include "script/ScriptError.h"

#include <string>
#include <type_traits>

namespace Lumbra {

namespace LiveCheck {

// Only the address is used until it is known to hold a live object of class C,
// so a stale pointer is never followed.
template <class C>
void require(C* object)
{
    if constexpr (std::is_base_of_v<GameObjectComponent, C>) {
        auto* base = static_cast<GameObjectComponent*>(object);
        if (!object)
            return;
        if (!LiveObjects::contains(base) || !dynamic_cast<C*>(base))
            throw ScriptError(
                "this component has been destroyed by the engine; it can no longer be used");
    } else if constexpr (std::is_base_of_v<GameObject, C>) {
        auto* base = static_cast<GameObject*>(object);
        if (!object)
            return;
        if (!LiveObjects::contains(base) || !dynamic_cast<C*>(base))
            throw ScriptError(
                "this game object has been destroyed by the engine; it can no longer be used");
    }
}

template <class A>
void argument(const A& value)
{
    using Plain = std::remove_cv_t<std::remove_reference_t<A>>;
    if constexpr (std::is_pointer_v<Plain>)
        require(const_cast<std::remove_cv_t<std::remove_pointer_t<Plain>>*>(value));
    else if constexpr (std::is_class_v<Plain>)
        require(const_cast<Plain*>(&value));
}

} // namespace LiveCheck

template <auto Member>
struct LiveCall;

template <class C, class R, class... A, R (C::*Member)(A...)>
struct LiveCall<Member> {
    static R call(C& self, A... args)
    {
        LiveCheck::require(&self);
        (LiveCheck::argument<A>(args), ...);
        return (self.*Member)(static_cast<A&&>(args)...);
    }
};

template <class C, class R, class... A, R (C::*Member)(A...) const>
struct LiveCall<Member> {
    static R call(const C& self, A... args)
    {
        LiveCheck::require(const_cast<C*>(&self));
        (LiveCheck::argument<A>(args), ...);
        return (self.*Member)(static_cast<A&&>(args)...);
    }
};

// LiveCallAs<Exposed, &Base::member>::call: the same for a member declared on a base class that
// the script interface does not expose, called on the class it does expose.
template <class Exposed, auto Member>
struct LiveCallAs;

template <class Exposed, class C, class R, class... A, R (C::*Member)(A...)>
struct LiveCallAs<Exposed, Member> {
    static R call(Exposed& self, A... args)
    {
        LiveCheck::require(&self);
        (LiveCheck::argument<A>(args), ...);
        return (self.*Member)(static_cast<A&&>(args)...);
    }
};

} // namespace Lumbra
