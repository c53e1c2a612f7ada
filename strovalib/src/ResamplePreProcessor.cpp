#include <Strova/ResamplePreProcessor.h>

#include <Strova/ToolKit.h>

#include <cstddef>

namespace Strova {

ResamplePreProcessor::ResamplePreProcessor()
    : PreProcessor("ResamplePreProcessor"), numberOfPoints(64)
{}

ResamplePreProcessor::ResamplePreProcessor(const ResamplePreProcessor& other) = default;

ResamplePreProcessor& ResamplePreProcessor::operator=(const ResamplePreProcessor& other) = default;

ResamplePreProcessor::~ResamplePreProcessor() = default;

void ResamplePreProcessor::process(GestureExample<Point2D>* example)
{
    if (!example || !example->getPoints() || example->getPoints()->empty() || numberOfPoints < 1)
        return;
    typedef GestureExample<Point2D>::PointList PointList;
    const PointList& q = *example->getPoints();
    const std::size_t n = static_cast<std::size_t>(numberOfPoints);
    PointList* result = new PointList();
    result->reserve(n);

    const double length = ToolKit::pathLength(q);
    if (!(length > 0.0)) {
        result->assign(n, q.front());
        example->setPoints(result);
        return;
    }

    const double interval = length / static_cast<double>(numberOfPoints - 1);
    double walked = 0.0;
    Point2D previous = q.front();
    result->push_back(previous);
    // An interpolated point becomes the start of the next step towards the same
    // input point, as if it had been inserted into the path. Stopping at n points
    // also bounds the walk when rounding stalls the interpolation.
    std::size_t i = 1;
    while (i < q.size() && result->size() < n) {
        const double d = ToolKit::distance(previous, q[i]);
        if (walked + d >= interval) {
            const double t = (interval - walked) / d;
            const Point2D r(previous.X() + t * (q[i].X() - previous.X()),
                            previous.Y() + t * (q[i].Y() - previous.Y()));
            result->push_back(r);
            previous = r;
            walked = 0.0;
        } else {
            walked += d;
            previous = q[i];
            ++i;
        }
    }
    // Rounding can leave the walk short of the end by a point or more.
    while (result->size() < n)
        result->push_back(q.back());
    example->setPoints(result);
}

} // namespace Strova
