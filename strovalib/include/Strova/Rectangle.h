/*
 * Stores a box as one corner plus two extents, each set independently, so moving the corner shifts
 * the whole box without resizing it.
 */
#ifndef STROVA_RECTANGLE_H
#define STROVA_RECTANGLE_H

#include <Strova/Export.h>
#include <Strova/Point2D.h>

namespace Strova {

// Axis-aligned box; corner has the smallest x and the smallest y.
class STROVA_API Rectangle {
public:
    Rectangle();
    Rectangle(const Point2D& corner, double width, double height);
    Rectangle(const Rectangle& other);
    Rectangle& operator=(const Rectangle& other);
    virtual ~Rectangle();

    const Point2D& getCorner() const { return corner; }
    double getWidth() const { return width; }
    double getHeight() const { return height; }
    void setCorner(const Point2D& value) { corner = value; }
    // Must not be negative: corner x 2 with width -3 would end at x = -1, left of the corner.
    void setWidth(double value) { width = value; }
    void setHeight(double value) { height = value; }

private:
    Point2D corner;
    double width;
    double height;
};

} // namespace Strova

#endif
