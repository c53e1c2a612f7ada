#ifndef STROVA_TAVELALGORITHM_H
#define STROVA_TAVELALGORITHM_H

#include <Strova/Algorithm.h>
#include <Strova/Export.h>
#include <Strova/TavelGesture.h>
#include <Strova/TavelGestureExample2D.h>

#include <cstddef>
#include <vector>

namespace Strova {

// Compares drawings by the directions of their successive steps, paired by
// index. Score 100 for identical directions down to 0 for opposite ones.
class STROVA_API TavelAlgorithm : public Algorithm {
public:
    TavelAlgorithm();
    // Copies own their own angle-sequence gestures.
    TavelAlgorithm(const TavelAlgorithm& other);
    TavelAlgorithm& operator=(const TavelAlgorithm& other);
    ~TavelAlgorithm() override;

    // Best five trained gestures with the input's stroke count, best first.
    // Gestures without examples are left out; an input without examples or
    // points gives an empty list.
    NBestList* recognize(Gesture* gesture) override;
    void prepareForRecognition() override;
    using Algorithm::train;
    // Each call appends angle sequences for every trained gesture.
    virtual void prepareTrainedExamples();

    bool isPrepared() const { return prepared; }
    const std::vector<TavelGesture*>& getTavelGestures() const { return tavelGestures; }

protected:
    // Mean angular distance over the steps both have; 0 when neither has a
    // step, pi when only one has none.
    double getAngleDifference(const TavelGestureExample2D& a, const TavelGestureExample2D& b) const;

private:
    static double angleDifference(const double* a, std::size_t aCount, const double* b,
                                  std::size_t bCount);
    // getAngleDifference() of every example of the gesture against the
    // candidate, into differences.
    void laneDifferences(const TavelGesture& gesture);
    void destroyGestures();

    bool prepared;
    std::vector<TavelGesture*> tavelGestures;
    // Directions of the drawing being recognized, reused between calls.
    std::vector<double> candidateAngles;
    std::vector<double> differences;
};

} // namespace Strova

#endif
