#include "core/DVector3.h"

namespace Lumbra {

DVector3::DVector3(double x, double y, double z) : x(x), y(y), z(z) {}

DVector3::~DVector3() = default;

} // namespace Lumbra
