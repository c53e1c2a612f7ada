/*
 * Shifts a gesture in place so that the centroid of its points lands on the origin; the shape, the
 * size and the order of the points stay as they were.
 */
#include <Strova/TranslateToOriginPreProcessor.h>

#include <Strova/ToolKit.h>

namespace Strova {

TranslateToOriginPreProcessor::TranslateToOriginPreProcessor()
    : PreProcessor("TranslateToOriginPreProcessor")
{}

TranslateToOriginPreProcessor::TranslateToOriginPreProcessor(
    const TranslateToOriginPreProcessor& other) = default;

TranslateToOriginPreProcessor&
TranslateToOriginPreProcessor::operator=(const TranslateToOriginPreProcessor& other) = default;

TranslateToOriginPreProcessor::~TranslateToOriginPreProcessor() = default;

void TranslateToOriginPreProcessor::process(GestureExample<Point2D>* example)
{
    // A null example and one with null or empty points are left untouched.
    if (!example || !example->getPoints() || example->getPoints()->empty())
        return;
    // Taken once before the loop, since moving the points moves their centroid; with a centroid of
    // (2, 3) the point (3, 5) becomes (1, 2).
    const Point2D c = ToolKit::centroid(*example);
    for (Point2D& p : *example->getPoints()) {
        p.X(p.X() - c.X());
        p.Y(p.Y() - c.Y());
    }
}

} // namespace Strova
