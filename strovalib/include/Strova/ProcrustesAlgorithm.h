#ifndef STROVA_PROCRUSTESALGORITHM_H
#define STROVA_PROCRUSTESALGORITHM_H

#include <Strova/Algorithm.h>
#include <Strova/Export.h>
#include <Strova/GestureExample.h>
#include <Strova/Point2D.h>

#include <cstddef>
#include <vector>

namespace Strova {

// Nearest-template matcher with the best rotation found in closed form: every
// drawing becomes one vector (its resampled points about their centroid, scaled
// to unit length, followed by the unit directions between them), and the angle
// that turns the input onto a template is the one the two vectors' dot and
// cross sums give at once, limited to +-getAngleBound() degrees so that
// gestures told apart by their orientation stay apart.
//
// Scores are cosine similarities in [-1, 1], 1 for the same shape; a gesture
// scores with its best example. Trained gestures are not owned; their vectors
// are made by prepareForRecognition() (or by the first recognize() after a
// train()), so examples changed after that are seen only after the next
// prepareForRecognition().
class STROVA_API ProcrustesAlgorithm : public Algorithm {
public:
    ProcrustesAlgorithm();
    ProcrustesAlgorithm(const ProcrustesAlgorithm& other);
    ProcrustesAlgorithm& operator=(const ProcrustesAlgorithm& other);
    ~ProcrustesAlgorithm() override;

    // Best five trained gestures with the input's stroke count, best first.
    // Gestures without examples are left out; an input without examples or
    // without length (no points, one point, all points equal) gives an empty list.
    NBestList* recognize(Gesture* gesture) override;
    void prepareForRecognition() override;
    using Algorithm::train;
    void train(Gesture* gesture) override;

    // Points every drawing is resampled to along its path (at least 2); the
    // algorithm resamples itself and needs no chain.
    int getNumberOfPoints() const { return numberOfPoints; }
    void setNumberOfPoints(int value);
    // Largest rotation applied, degrees in [0, 180]; 180 ignores orientation.
    double getAngleBound() const { return angleBound; }
    void setAngleBound(double degrees);
    // Share of the directions in the vector, in [0, 1]; 0 compares positions only.
    double getDirectionWeight() const { return directionWeight; }
    void setDirectionWeight(double value);

    // The similarity of two drawings at the best rotation within the bound, and
    // that rotation (radians, counter-clockwise in x-right/y-up terms applied to
    // a); 0 and 0 when either has no length.
    double similarity(const GestureExample<Point2D>& a, const GestureExample<Point2D>& b,
                      double* angle = nullptr) const;

private:
    struct PackedGesture {
        Gesture* gesture;
        std::size_t firstExample;
        std::size_t exampleCount;
    };

    // The example's vector into out (size vectorSize()); false when it has no length.
    bool vectorize(const GestureExample<Point2D>& example, float* out) const;
    std::size_t vectorSize() const;
    void pack();
    // Best similarity of the input vector with the template at index k.
    float matchTemplate(const float* input, std::size_t k) const;

    int numberOfPoints;
    double angleBound;
    double directionWeight;
    float boundCosine;
    float boundSine;

    bool packed;
    std::vector<PackedGesture> gestures;
    std::vector<GestureExample<Point2D>*> exampleOf;
    // Per template: its vector, then the vector turned a quarter (for the cross sums).
    std::vector<float> templates;
    std::vector<unsigned char> templateUsable;
    std::vector<float> inputVector;
    // Scratch of vectorize(), reused.
    mutable std::vector<double> resampledX;
    mutable std::vector<double> resampledY;
};

} // namespace Strova

#endif
