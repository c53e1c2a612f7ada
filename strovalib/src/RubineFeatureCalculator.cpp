/*
 * Computes one selected feature of one example at a time, mostly by handing the work to ToolKit.
 * The caller sets an example, then sets a feature and calls calculate, repeating the last two
 * steps for further features. The bounding box, the distance between the ends and the three turn
 * sums serve several features, so they are kept between calls until setExample discards them.
 */
#include <Strova/RubineFeatureCalculator.h>

#include <Strova/ToolKit.h>

#include <cfloat>
#include <cmath>
#include <cstddef>

namespace Strova {

RubineFeatureCalculator::RubineFeatureCalculator()
    : feature(RubineFeature::INIT_ANGLE_SINE), example(nullptr), cachedEndsDistance(DBL_MIN),
      turnSumsComputed(false), cachedTurnSums{0.0, 0.0, 0.0}
{}

RubineFeatureCalculator::RubineFeatureCalculator(const RubineFeatureCalculator& other) = default;

RubineFeatureCalculator&
RubineFeatureCalculator::operator=(const RubineFeatureCalculator& other) = default;

RubineFeatureCalculator::~RubineFeatureCalculator() = default;

void RubineFeatureCalculator::setExample(const GestureExample<Point2D>* value)
{
    // The pointer is stored without a copy of the example, so the example must stay alive, and its
    // points unchanged, while features are being read.
    example = value;
    cachedBox = Rectangle();
    // DBL_MIN marks the distance as not yet computed; 0 could not do so, because it is the true
    // result for a drawing that ends where it began.
    cachedEndsDistance = DBL_MIN;
    turnSumsComputed = false;
}

const Rectangle& RubineFeatureCalculator::getBoundingBox()
{
    // Width 0 means not yet computed. A vertical line really has width 0, so its box is worked out
    // again at each call, with the same result.
    if (cachedBox.getWidth() == 0.0)
        cachedBox = ToolKit::boundingBox(*example);
    return cachedBox;
}

double RubineFeatureCalculator::getEndsDistance()
{
    if (cachedEndsDistance == DBL_MIN)
        cachedEndsDistance = ToolKit::endsDistance(*example);
    return cachedEndsDistance;
}

const double* RubineFeatureCalculator::getTurnSums()
{
    // One pass fills all three sums: turns of 0.5 and -0.2 give 0.3 in total, 0.7 absolute and
    // 0.25 + 0.04 = 0.29 squared.
    if (!turnSumsComputed) {
        // The same turns, added in the same order, as the three ToolKit sums.
        double total = 0.0;
        double absolute = 0.0;
        double squared = 0.0;
        if (const GestureExample<Point2D>::PointList* p = example->getPoints()) {
            for (std::size_t i = 0; i + 3 < p->size(); ++i) {
                const double angle = ToolKit::angleBetween((*p)[i], (*p)[i + 1], (*p)[i + 2]);
                total += angle;
                absolute += std::fabs(angle);
                squared += angle * angle;
            }
        }
        cachedTurnSums[0] = total;
        cachedTurnSums[1] = absolute;
        cachedTurnSums[2] = squared;
        turnSumsComputed = true;
    }
    return cachedTurnSums;
}

double RubineFeatureCalculator::calculate()
{
    // The cached getters dereference example without a test of their own, so this check has to
    // come before the switch.
    if (!example)
        return 0.0;
    switch (feature) {
    case RubineFeature::INIT_ANGLE_SINE:
        return ToolKit::initAngleSine(*example);
    case RubineFeature::INIT_ANGLE_COSINE:
        return ToolKit::initAngleCosine(*example);
    case RubineFeature::BOUNDING_BOX_DIAGONAL_LENGTH:
        return ToolKit::boundingBoxDiagonalLength(*example, getBoundingBox());
    case RubineFeature::BOUNDING_BOX_DIAGONAL_ANGLE:
        return ToolKit::boundingBoxDiagonalAngle(*example, getBoundingBox());
    case RubineFeature::ENDS_DISTANCE:
        return getEndsDistance();
    case RubineFeature::ENDS_ANGLE_SINE:
        return ToolKit::endsAngleSine(*example, getEndsDistance());
    case RubineFeature::ENDS_ANGLE_COSINE:
        return ToolKit::endsAngleCosine(*example, getEndsDistance());
    case RubineFeature::PATH_LENGTH:
        return ToolKit::pathLength(*example);
    case RubineFeature::TOTAL_ANGLE_TRAVERSED:
        return getTurnSums()[0];
    case RubineFeature::TOTAL_ABS_ANGLE_TRAVERSED:
        return getTurnSums()[1];
    case RubineFeature::TOTAL_SQUARED_ANGLE_TRAVERSED:
        return getTurnSums()[2];
    }
    return 0.0;
}

} // namespace Strova
