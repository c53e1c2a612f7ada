/*
 * Gives delegates without a bound object a null answer, which subclasses override.
 */
#include "core/DelegateImpl.h"

namespace Lumbra {

DelegateImpl::~DelegateImpl() = default;

const void* DelegateImpl::boundObject() const
{
    return nullptr;
}

} // namespace Lumbra
