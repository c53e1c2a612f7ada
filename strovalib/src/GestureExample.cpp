/*
 * Holds a drawing as an owned point list and an owned list of owned strokes, both created on first
 * use; copies are deep.
 */
#include <Strova/GestureExample.h>

namespace Strova {

template <class P>
GestureExample<P>::GestureExample() : points(nullptr), strokes(nullptr)
{}

// Both pointers must be null before the assignment, because it ends by destroying the current
// contents.
template <class P>
GestureExample<P>::GestureExample(const GestureExample& other) : points(nullptr), strokes(nullptr)
{
    *this = other;
}

template <class P>
GestureExample<P>& GestureExample<P>::operator=(const GestureExample& other)
{
    if (this == &other)
        return *this;
    // The new lists are complete before the old ones are destroyed, so an allocation failure
    // leaves this example unchanged.
    PointList* newPoints = other.points ? new PointList(*other.points) : nullptr;
    StrokeList* newStrokes = nullptr;
    if (other.strokes) {
        newStrokes = new StrokeList();
        newStrokes->reserve(other.strokes->size());
        // Null strokes are copied as null, which keeps the stroke indexes the same.
        for (Stroke<P>* stroke : *other.strokes)
            newStrokes->push_back(stroke ? new Stroke<P>(*stroke) : nullptr);
    }
    destroy();
    points = newPoints;
    strokes = newStrokes;
    return *this;
}

template <class P>
GestureExample<P>::~GestureExample()
{
    destroy();
}

template <class P>
void GestureExample<P>::destroy()
{
    delete points;
    points = nullptr;
    if (strokes) {
        for (Stroke<P>* stroke : *strokes)
            delete stroke;
        delete strokes;
        strokes = nullptr;
    }
}

template <class P>
void GestureExample<P>::addPoint(const P& point)
{
    if (!points)
        points = new PointList();
    points->push_back(point);
}

// Takes ownership of the stroke, which destroy() deletes later.
template <class P>
void GestureExample<P>::addStroke(Stroke<P>* stroke)
{
    if (!strokes)
        strokes = new StrokeList();
    strokes->push_back(stroke);
}

template <class P>
void GestureExample<P>::setPoints(PointList* newPoints)
{
    // Without this check, passing the current list would delete it and keep a dangling pointer.
    if (newPoints == points)
        return;
    delete points;
    points = newPoints;
}

template class GestureExample<Point2D>;

} // namespace Strova
