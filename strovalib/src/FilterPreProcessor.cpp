/*
 * Thins out an example by dropping points that lie close to their predecessor on both axes, then
 * replaces its point list.
 */
#include <Strova/FilterPreProcessor.h>

#include <cmath>
#include <cstddef>

namespace Strova {

FilterPreProcessor::FilterPreProcessor()
    : PreProcessor("FilterPreProcessor"), xOffset(3.0), yOffset(3.0)
{}

FilterPreProcessor::FilterPreProcessor(const FilterPreProcessor& other) = default;

FilterPreProcessor& FilterPreProcessor::operator=(const FilterPreProcessor& other) = default;

FilterPreProcessor::~FilterPreProcessor() = default;

void FilterPreProcessor::process(GestureExample<Point2D>* example)
{
    if (!example || !example->getPoints() || example->getPoints()->empty())
        return;
    const GestureExample<Point2D>::PointList& input = *example->getPoints();
    // The input reference points into the example's current list, so the result needs its own list
    // until setPoints deletes the old one.
    GestureExample<Point2D>::PointList* kept = new GestureExample<Point2D>::PointList();
    kept->reserve(input.size());
    kept->push_back(input.front());
    for (std::size_t i = 1; i < input.size(); ++i) {
        const Point2D& previous = input[i - 1];
        const Point2D& p = input[i];
        // The comparison is with the preceding input point, kept or not, and is strict: at offset
        // 3, x values 0, 3, 7 on one row keep 0 and 7.
        if (std::fabs(p.X() - previous.X()) > xOffset || std::fabs(p.Y() - previous.Y()) > yOffset)
            kept->push_back(p);
    }
    example->setPoints(kept);
}

} // namespace Strova
