#ifndef STROVA_RUBINEALGORITHM_H
#define STROVA_RUBINEALGORITHM_H

#include <Strova/Algorithm.h>
#include <Strova/Export.h>
#include <Strova/Matrix2D.h>
#include <Strova/RubineGesture.h>

#include <vector>

namespace Strova {

// Rubine's linear classifier over 11 geometric features (no timing features).
// Preparing writes the common covariance to "covarianceMatrix.csv" in the
// working directory; recognizing prints every score to standard output.
//
// A singular common covariance (a feature constant over all examples, or one
// example per gesture) is regularised with a small ridge on its diagonal, and
// the preparation says so on standard output.
class STROVA_API RubineAlgorithm : public Algorithm {
public:
    typedef RubineGesture::FeatureList FeatureList;

    RubineAlgorithm();
    // Copies own their own Rubine gestures.
    RubineAlgorithm(const RubineAlgorithm& other);
    RubineAlgorithm& operator=(const RubineAlgorithm& other);
    ~RubineAlgorithm() override;

    // Scores every trained gesture that has examples against the input's first
    // example, highest first; scores carry no example. An input without
    // examples gives an empty list.
    NBestList* recognize(Gesture* gesture) override;
    void prepareForRecognition() override;
    using Algorithm::train;
    // Each call appends a new set of Rubine gestures.
    virtual void prepareTrainedExamples();

    bool isPrepared() const { return prepared; }
    const FeatureList& getFeatures() const { return features; }
    const std::vector<RubineGesture*>& getRubineGestures() const { return rubineGestures; }
    const Matrix2D<double>& getInverseCovariance() const { return inverseCovariance; }
    // The ridge added by the last preparation, 0 when none was needed.
    double getRidge() const { return ridge; }

protected:
    double getScore(const RubineGesture& trained, const RubineGesture& input) const;

private:
    void copyFrom(const RubineAlgorithm& other);
    void destroyGestures();

    bool prepared;
    std::vector<RubineGesture*> rubineGestures;
    FeatureList features;
    Matrix2D<double> inverseCovariance;
    double ridge;
};

} // namespace Strova

#endif
