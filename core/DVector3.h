#pragma once

#include <iosfwd>

namespace Lumbra {

// Position in scene units, in doubles so that scripts see the values they set.
class DVector3 {
public:
    DVector3() = default;
    DVector3(double x, double y, double z);
    virtual ~DVector3();

    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

// The engine's console form of a position: x,y,z in the stream's default number format.
std::ostream& operator<<(std::ostream& out, const DVector3& v);

} // namespace Lumbra
