/*
 * Scales the points of a drawing in place towards a square of side squareSize. A drawing that
 * ToolKit::is1D finds nearly flat gets one factor for both axes, so its thin side is not blown up;
 * otherwise each axis has its own factor.
 */
#include <Strova/ScalePreProcessor.h>

#include <Strova/Rectangle.h>
#include <Strova/ToolKit.h>

namespace Strova {

ScalePreProcessor::ScalePreProcessor()
    : PreProcessor("ScalePreProcessor"), squareSize(250.0), oneDimensionalThreshold(0.3)
{}

ScalePreProcessor::ScalePreProcessor(const ScalePreProcessor& other) = default;

ScalePreProcessor& ScalePreProcessor::operator=(const ScalePreProcessor& other) = default;

ScalePreProcessor::~ScalePreProcessor() = default;

void ScalePreProcessor::process(GestureExample<Point2D>* example)
{
    if (!example || !example->getPoints() || example->getPoints()->empty())
        return;
    const Rectangle box = ToolKit::boundingBox(*example);
    const double w = box.getWidth();
    const double h = box.getHeight();
    double scaleX = 1.0;
    double scaleY = 1.0;
    // With squareSize 250, a flat 100 by 10 box is scaled by 2.5 to 250 by 25, while a 100 by 50
    // box that is not flat gets factors 2.5 and 5.
    if (ToolKit::is1D(*example, oneDimensionalThreshold)) {
        const double longest = w > h ? w : h;
        if (longest > 0.0)
            scaleX = scaleY = squareSize / longest;
    } else {
        // A point-like drawing has no extent to scale (0 / 0 otherwise).
        if (w != 0.0)
            scaleX = squareSize / w;
        if (h != 0.0)
            scaleY = squareSize / h;
    }
    for (Point2D& p : *example->getPoints()) {
        p.X(p.X() * scaleX);
        p.Y(p.Y() * scaleY);
    }
}

} // namespace Strova
