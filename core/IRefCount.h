#pragma once

#include <cstdint>

namespace Lumbra {

// Intrusive reference counting; the counted object deletes itself on its last release.
class IRefCount {
public:
    virtual std::int32_t getRefCount() const = 0;
    virtual void addRef() = 0;
    virtual void release() = 0;

protected:
    // Only release() may destroy a counted object.
    virtual ~IRefCount() = default;
};

} // namespace Lumbra
