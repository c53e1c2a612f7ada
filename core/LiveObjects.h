#pragma once

namespace Lumbra {

// The game objects and components that exist right now, by address. Scripts
// keep plain pointers to engine-owned objects; before a script call touches
// one, the script layer asks here, so a destroyed object gives a script error
// instead of a use after free.
class LiveObjects {
public:
    static void add(const void* object);
    static void remove(const void* object);
    static bool contains(const void* object);
};

} // namespace Lumbra
