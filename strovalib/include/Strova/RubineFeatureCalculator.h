#ifndef STROVA_RUBINEFEATURECALCULATOR_H
#define STROVA_RUBINEFEATURECALCULATOR_H

#include <Strova/Export.h>
#include <Strova/GestureExample.h>
#include <Strova/Point2D.h>
#include <Strova/Rectangle.h>
#include <Strova/RubineFeature.h>

namespace Strova {

// Computes one feature at a time of one example, caching what several
// features share: the bounding box, the ends distance and the turning angles.
// The example is not owned.
class STROVA_API RubineFeatureCalculator {
public:
    RubineFeatureCalculator();
    RubineFeatureCalculator(const RubineFeatureCalculator& other);
    RubineFeatureCalculator& operator=(const RubineFeatureCalculator& other);
    virtual ~RubineFeatureCalculator();

    // 0 without an example or for a value that names no feature.
    virtual double calculate();

    RubineFeature::FEATURE getFeature() const { return feature; }
    void setFeature(RubineFeature::FEATURE value) { feature = value; }
    const GestureExample<Point2D>* getExample() const { return example; }
    // Resets the caches.
    void setExample(const GestureExample<Point2D>* value);

protected:
    const Rectangle& getBoundingBox();
    double getEndsDistance();
    // The three sums of turning angles, computed together in one pass.
    const double* getTurnSums();

private:
    RubineFeature::FEATURE feature;
    const GestureExample<Point2D>* example;
    Rectangle cachedBox;
    // DBL_MIN marks "not yet computed".
    double cachedEndsDistance;
    bool turnSumsComputed;
    double cachedTurnSums[3];
};

} // namespace Strova

#endif
