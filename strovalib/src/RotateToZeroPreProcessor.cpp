/*
 * Turns a drawing about its centroid so that the direction from its first point to the centroid
 * gets angle zero. The angle is measured on the current points, and a newly allocated, rotated
 * list then replaces them.
 */
#include <Strova/RotateToZeroPreProcessor.h>

#include <Strova/ToolKit.h>

#include <cmath>

namespace Strova {

RotateToZeroPreProcessor::RotateToZeroPreProcessor() : PreProcessor("RotateToZeroPreProcessor") {}

RotateToZeroPreProcessor::RotateToZeroPreProcessor(const RotateToZeroPreProcessor& other) = default;

RotateToZeroPreProcessor&
RotateToZeroPreProcessor::operator=(const RotateToZeroPreProcessor& other) = default;

RotateToZeroPreProcessor::~RotateToZeroPreProcessor() = default;

void RotateToZeroPreProcessor::process(GestureExample<Point2D>* example)
{
    if (!example || !example->getPoints() || example->getPoints()->empty())
        return;
    const Point2D c = ToolKit::centroid(*example);
    const Point2D& first = example->getPoints()->front();
    const double theta = std::atan2(c.Y() - first.Y(), c.X() - first.X());
    // Rotating by -theta cancels the measured angle: a centroid at angle pi / 2 from the first
    // point ends up at angle 0.
    example->setPoints(new GestureExample<Point2D>::PointList(ToolKit::rotateBy(*example, -theta)));
}

} // namespace Strova
