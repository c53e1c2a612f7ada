/*
 * Implements the counted handle through which listeners are held. Copying adds a reference, moving
 * hands one over, and reset() gives it back, so each non-empty handle accounts for exactly one.
 */
#include "core/Delegate.h"

#include <utility>

namespace Lumbra {

Delegate::Delegate(DelegateImpl* impl) : impl(impl)
{
    if (impl != nullptr) {
        impl->addRef();
    }
}

Delegate::Delegate(const Delegate& other) : Delegate(other.impl) {}

// Leaves the source empty, so its destructor releases nothing and the count stays unchanged.
Delegate::Delegate(Delegate&& other) noexcept : impl(std::exchange(other.impl, nullptr)) {}

Delegate& Delegate::operator=(const Delegate& other)
{
    // Take the new reference before dropping the old one: with self-assignment they are the same.
    DelegateImpl* incoming = other.impl;
    if (incoming != nullptr) {
        incoming->addRef();
    }
    reset();
    impl = incoming;
    return *this;
}

Delegate& Delegate::operator=(Delegate&& other) noexcept
{
    if (this != &other) {
        reset();
        impl = std::exchange(other.impl, nullptr);
    }
    return *this;
}

Delegate::~Delegate()
{
    reset();
}

void Delegate::reset()
{
    // The handle is emptied before the release, so code run by the implementation's destruction
    // finds it already null.
    if (DelegateImpl* old = std::exchange(impl, nullptr)) {
        old->release();
    }
}

void Delegate::invoke(Event* e) const
{
    if (impl != nullptr) {
        impl->invoke(e);
    }
}

bool Delegate::operator==(const Delegate& other) const
{
    if (impl == nullptr || other.impl == nullptr) {
        // With at least one side empty, this is true only when both are.
        return impl == other.impl;
    }
    return impl == other.impl || impl->equals(*other.impl);
}

} // namespace Lumbra
