#ifndef STROVA_GESTUREEXAMPLE_H
#define STROVA_GESTUREEXAMPLE_H

#include <Strova/Export.h>
#include <Strova/Point2D.h>
#include <Strova/Stroke.h>

#include <vector>

namespace Strova {

// One drawn sample: all points in drawing order, optionally divided into strokes.
// An example without a point list (null) is distinct from one with an empty list:
// Gesture::addExample counts strokes differently for the two.
// Only GestureExample<Point2D> is built.
template <class P>
class STROVA_API GestureExample {
public:
    typedef std::vector<P> PointList;
    typedef std::vector<Stroke<P>*> StrokeList;

    GestureExample();
    // Copies are deep: the copy owns its own point list and strokes.
    GestureExample(const GestureExample& other);
    GestureExample& operator=(const GestureExample& other);
    virtual ~GestureExample();

    // Creates the point list on first use.
    void addPoint(const P& point);

    // Takes ownership of the stroke; creates the stroke list on first use.
    // The stroke's points are not copied into the point list.
    void addStroke(Stroke<P>* stroke);

    // Null until created.
    PointList* getPoints() { return points; }
    const PointList* getPoints() const { return points; }
    StrokeList* getStrokes() { return strokes; }
    const StrokeList* getStrokes() const { return strokes; }

    // Replaces the point list wholesale: takes ownership of the new list and
    // destroys the old one. This is how preprocessors change an example.
    void setPoints(PointList* newPoints);

    // Number of points, 0 when there is no point list.
    int getNumberOfPoints() const { return points ? static_cast<int>(points->size()) : 0; }

private:
    void destroy();

    PointList* points;
    StrokeList* strokes;
};

extern template class GestureExample<Point2D>;

} // namespace Strova

#endif
