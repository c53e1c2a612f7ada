/*
 * Builds positions and prints them without spaces or brackets: (1, 2.5, 0) gives 1,2.5,0.
 */
#include "core/DVector3.h"

#include <ostream>

namespace Lumbra {

DVector3::DVector3(double x, double y, double z) : x(x), y(y), z(z) {}

DVector3::~DVector3() = default;

std::ostream& operator<<(std::ostream& out, const DVector3& v)
{
    return out << v.x << "," << v.y << "," << v.z;
}

} // namespace Lumbra
