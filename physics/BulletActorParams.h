#pragma once
#include <string>

namespace Lumbra {

// What an actor is made with. Mass 0 on a dynamic actor means "from the shape's
// volume and the density"; a static actor never moves and has no mass.
struct BulletActorParams {
    // Kilograms per cubic centimetre: water's. A 100 x 100 x 100 crate weighs 1000.
    static constexpr double defaultDensity = 0.001;

    double mass = 0;
    double density = defaultDensity;
    std::string group; // actor group name; "" for none
    bool isStatic = false;

    // "static:yes" and "mass:2.5, group:x" style texts; unknown keys are ignored.
    static BulletActorParams parse(const std::string& text);
};

} // namespace Lumbra
