/*
 * Keeps the count in a plain integer and destroys the object from inside release().
 */
#include "core/RefCountBase.h"

namespace Lumbra {

RefCountBase::~RefCountBase() = default;

std::int32_t RefCountBase::getRefCount() const
{
    return refCount;
}

void RefCountBase::addRef()
{
    ++refCount;
}

void RefCountBase::release()
{
    // Nothing may touch a member after the delete.
    if (--refCount == 0) {
        delete this;
    }
}

RefCountBase* RefCountBase::self()
{
    return this;
}

} // namespace Lumbra
