#include "core/LiveObjects.h"

#include <unordered_set>

namespace Lumbra {

namespace {
// Constructed on first use, never destroyed: objects may outlive static teardown.
std::unordered_set<const void*>& live()
{
    static auto* set = new std::unordered_set<const void*>();
    return *set;
}
} // namespace

void LiveObjects::add(const void* object)
{
    live().insert(object);
}

void LiveObjects::remove(const void* object)
{
    live().erase(object);
}

bool LiveObjects::contains(const void* object)
{
    return live().count(object) != 0;
}

} // namespace Lumbra
