#ifndef STROVA_RUBINEGESTURE_H
#define STROVA_RUBINEGESTURE_H

#include <Strova/Export.h>
#include <Strova/Matrix2D.h>
#include <Strova/RubineFeature.h>

#include <vector>

namespace Strova {

class Gesture;

// Feature statistics of one gesture. A trained gesture gets its mean feature
// vector and the sum of products of deviations (not divided); an input gesture
// gets one feature row per example.
class STROVA_API RubineGesture {
public:
    typedef std::vector<RubineFeature::FEATURE> FeatureList;

    // Neither the gesture nor the feature list is owned.
    RubineGesture(Gesture* gesture, const FeatureList* features, bool trained);
    RubineGesture(const RubineGesture& other);
    RubineGesture& operator=(const RubineGesture& other);
    virtual ~RubineGesture();

    Gesture* getBaseGesture() const { return baseGesture; }
    const FeatureList* getFeatures() const { return features; }
    std::vector<double>& getWeights() { return weights; }
    const std::vector<double>& getWeights() const { return weights; }
    double getInitialWeight() const { return initialWeight; }
    void setInitialWeight(double value) { initialWeight = value; }
    const std::vector<double>& getMeanFeatureVector() const { return meanFeatureVector; }
    const Matrix2D<double>& getCovarianceMatrix() const { return covarianceMatrix; }
    const Matrix2D<double>& getFeatureVectors() const { return featureVectors; }

protected:
    void calculateVariables();
    void calculateFeatures();

private:
    friend class RubineAlgorithm;

    Matrix2D<double> computeFeatureVectors() const;

    Gesture* baseGesture;
    const FeatureList* features;
    std::vector<double> weights;
    double initialWeight;
    std::vector<double> meanFeatureVector;
    Matrix2D<double> covarianceMatrix;
    Matrix2D<double> featureVectors;
};

} // namespace Strova

#endif
