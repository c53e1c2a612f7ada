/*
 * Measures a gesture as a matrix with one row per example and one column per feature, in list
 * order. For a trained gesture that matrix is an intermediate from which the mean vector and the
 * sums of deviation products are kept; for an input gesture the matrix itself is stored. The
 * constructor chooses between the two.
 */
#include <Strova/RubineGesture.h>

#include <Strova/Gesture.h>
#include <Strova/RubineFeatureCalculator.h>

#include <cstddef>

namespace Strova {

RubineGesture::RubineGesture(Gesture* gesture, const FeatureList* features, bool trained)
    : baseGesture(gesture), features(features), initialWeight(0.0)
{
    if (trained)
        calculateVariables();
    else
        calculateFeatures();
}

RubineGesture::RubineGesture(const RubineGesture& other) = default;

RubineGesture& RubineGesture::operator=(const RubineGesture& other) = default;

RubineGesture::~RubineGesture() = default;

Matrix2D<double> RubineGesture::computeFeatureVectors() const
{
    const int featureCount = features ? static_cast<int>(features->size()) : 0;
    const int exampleCount = baseGesture ? baseGesture->getExampleCount() : 0;
    Matrix2D<double> vectors(exampleCount, featureCount);
    if (exampleCount == 0)
        return vectors;
    RubineFeatureCalculator calculator;
    int k = 0;
    for (const Gesture::Example* example : *baseGesture) {
        // Setting the example once per row lets the calculator reuse its cached box, end distance
        // and turn sums across the features of that row.
        calculator.setExample(example);
        for (int j = 0; j < featureCount; ++j) {
            calculator.setFeature((*features)[static_cast<std::size_t>(j)]);
            vectors[k][static_cast<std::size_t>(j)] = calculator.calculate();
        }
        ++k;
    }
    return vectors;
}

void RubineGesture::calculateFeatures()
{
    featureVectors = computeFeatureVectors();
}

void RubineGesture::calculateVariables()
{
    const int featureCount = features ? static_cast<int>(features->size()) : 0;
    const std::size_t f = static_cast<std::size_t>(featureCount);
    covarianceMatrix = Matrix2D<double>(featureCount, featureCount);
    meanFeatureVector.assign(f, 0.0);
    // The weights are just sized here; RubineAlgorithm fills them once it has inverted the
    // covariance matrix pooled from all gestures.
    weights.assign(f, 0.0);

    const Matrix2D<double> v = computeFeatureVectors();
    const int exampleCount = v.getRows();
    // A gesture without examples keeps zero statistics instead of 0 / 0.
    if (exampleCount == 0)
        return;
    for (int k = 0; k < exampleCount; ++k)
        for (std::size_t j = 0; j < f; ++j)
            meanFeatureVector[j] += v[k][j];
    for (std::size_t j = 0; j < f; ++j)
        meanFeatureVector[j] /= static_cast<double>(exampleCount);
    // The mean must be complete before this pass. The sums stay undivided because RubineAlgorithm
    // divides after pooling: values 1 and 3 have mean 2 and give 1 + 1 = 2, while a single example
    // gives 0 everywhere.
    for (std::size_t i = 0; i < f; ++i) {
        for (std::size_t j = 0; j < f; ++j) {
            double sum = 0.0;
            for (int k = 0; k < exampleCount; ++k)
                sum += (v[k][i] - meanFeatureVector[i]) * (v[k][j] - meanFeatureVector[j]);
            covarianceMatrix[static_cast<int>(i)][j] = sum;
        }
    }
}

} // namespace Strova
