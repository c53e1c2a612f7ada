#ifndef STROVA_POINT2D_H
#define STROVA_POINT2D_H

#include <Strova/Export.h>

namespace Strova {

// A position of a drawing, in whatever units the input device gives; a plain
// value that owns nothing.
class STROVA_API Point2D {
public:
    Point2D();
    Point2D(double x, double y);
    Point2D(const Point2D& other);
    Point2D& operator=(const Point2D& other);
    virtual ~Point2D();

    double X() const { return x; }
    double Y() const { return y; }
    void X(double value) { x = value; }
    void Y(double value) { y = value; }

private:
    double x;
    double y;
};

} // namespace Strova

#endif
