/*
 * Builds actor parameters from key and value text, starting from the struct's defaults so that
 * absent keys and malformed numbers leave them standing.
 */
#include "physics/BulletActorParams.h"

#include "physics/BulletWorld.h"

#include <cstdlib>

namespace Lumbra {

namespace {
// Keeps fallback when the text is not wholly a number.
double number(const std::string& text, double fallback)
{
    // Without this, strtod would stop at once on the terminator and empty text would pass as 0.
    if (text.empty())
        return fallback;
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    // "2.5kg" stops at the k, so it gives fallback, not 2.5.
    return *end == '\0' ? value : fallback;
}
} // namespace

BulletActorParams BulletActorParams::parse(const std::string& text)
{
    BulletActorParams params;
    for (const auto& [key, value] : BulletWorld::parseParams(text)) {
        if (key == "mass")
            params.mass = number(value, params.mass);
        else if (key == "density")
            params.density = number(value, params.density);
        else if (key == "group")
            params.group = value;
        else if (key == "static")
            params.isStatic = value == "yes" || value == "true" || value == "1";
    }
    return params;
}

} // namespace Lumbra
