#pragma once

#include "core/IRefCount.h"

#include <cstdint>

namespace Lumbra {

// Counts from 0: the first holder's addRef() makes it 1, and the release() that brings it
// back to 0 deletes the object. Instances therefore must be created with new.
class RefCountBase : public IRefCount {
public:
    RefCountBase() = default;
    RefCountBase(const RefCountBase&) = delete;
    RefCountBase& operator=(const RefCountBase&) = delete;

    std::int32_t getRefCount() const override;
    void addRef() override;
    void release() override;
    virtual RefCountBase* self();

protected:
    ~RefCountBase() override;

private:
    std::int32_t refCount = 0;
};

} // namespace Lumbra
