/*
 * Holds an x and y pair of doubles that starts at the origin by default.
 */
#include <Strova/Point2D.h>

namespace Strova {

Point2D::Point2D() : x(0.0), y(0.0) {}

Point2D::Point2D(double x, double y) : x(x), y(y) {}

Point2D::Point2D(const Point2D& other) = default;

Point2D& Point2D::operator=(const Point2D& other) = default;

Point2D::~Point2D() = default;

} // namespace Strova
