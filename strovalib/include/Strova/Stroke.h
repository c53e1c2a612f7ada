#ifndef STROVA_STROKE_H
#define STROVA_STROKE_H

#include <Strova/Export.h>
#include <Strova/Point2D.h>

#include <vector>

namespace Strova {

// One pen-down to pen-up part of a drawing. Only Stroke<Point2D> is built.
// It owns its point list; copies are deep.
template <class P>
class STROVA_API Stroke {
public:
    typedef std::vector<P> PointList;

    Stroke();
    Stroke(const Stroke& other);
    Stroke& operator=(const Stroke& other);
    virtual ~Stroke();

    // Creates the list on first use.
    void addPoint(const P& point);

    // Null until the first point is added.
    PointList* getPoints() { return points; }
    const PointList* getPoints() const { return points; }

private:
    PointList* points;
};

extern template class Stroke<Point2D>;

} // namespace Strova

#endif
