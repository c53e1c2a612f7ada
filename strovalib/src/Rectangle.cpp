/*
 * Holds a corner point with a width and a height; copying and destruction are memberwise, and a
 * default rectangle has zero extent.
 */
#include <Strova/Rectangle.h>

namespace Strova {

Rectangle::Rectangle() : width(0.0), height(0.0) {}

Rectangle::Rectangle(const Point2D& corner, double width, double height)
    : corner(corner), width(width), height(height)
{}

Rectangle::Rectangle(const Rectangle& other) = default;

Rectangle& Rectangle::operator=(const Rectangle& other) = default;

Rectangle::~Rectangle() = default;

} // namespace Strova
