/*
 * Keeps a pointer to an example together with the angles of its segments, computed once on
 * construction. Copies take the angles along instead of computing them again.
 */
#include <Strova/TavelGestureExample2D.h>

#include <Strova/ToolKit.h>

namespace Strova {

TavelGestureExample2D::TavelGestureExample2D(GestureExample<Point2D>* example)
    : baseExample(example)
{
    calculateVariables();
}

TavelGestureExample2D::TavelGestureExample2D(const TavelGestureExample2D& other) = default;

TavelGestureExample2D&
TavelGestureExample2D::operator=(const TavelGestureExample2D& other) = default;

TavelGestureExample2D::~TavelGestureExample2D() = default;

void TavelGestureExample2D::calculateVariables()
{
    ToolKit::calculateAngles(*this);
}

} // namespace Strova
