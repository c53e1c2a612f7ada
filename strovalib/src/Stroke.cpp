/*
 * Owns a point list that stays null until the first point is added; copies are deep, so strokes
 * never share one.
 */
#include <Strova/Stroke.h>

namespace Strova {

template <class P>
Stroke<P>::Stroke() : points(nullptr)
{}

template <class P>
Stroke<P>::Stroke(const Stroke& other)
    : points(other.points ? new PointList(*other.points) : nullptr)
{}

template <class P>
Stroke<P>& Stroke<P>::operator=(const Stroke& other)
{
    if (this != &other) {
        // Copying before deleting keeps the old points if the allocation throws.
        PointList* copy = other.points ? new PointList(*other.points) : nullptr;
        delete points;
        points = copy;
    }
    return *this;
}

template <class P>
Stroke<P>::~Stroke()
{
    delete points;
}

template <class P>
void Stroke<P>::addPoint(const P& point)
{
    if (!points)
        points = new PointList();
    points->push_back(point);
}

// The member definitions live in this source file, so other files can link against them only
// through this instantiation.
template class Stroke<Point2D>;

} // namespace Strova
