/*
 * Ties a gesture and one of its examples to a number. The default destructor aside, it just hands
 * back what it was given, and both pointers are borrowed, so a score must not be used after the
 * training data is gone.
 */
#ifndef STROVA_SCORE_H
#define STROVA_SCORE_H

#include <Strova/Export.h>
#include <Strova/GestureExample.h>
#include <Strova/Point2D.h>

namespace Strova {

class Gesture;

// One recognition result; points at training data it does not own.
class STROVA_API Score {
public:
    Score();
    Score(Gesture* gesture, double score, GestureExample<Point2D>* example);
    Score(const Score& other);
    Score& operator=(const Score& other);
    virtual ~Score();

    Gesture* getGesture() const { return gesture; }
    GestureExample<Point2D>* getExample() const { return example; }
    double getScore() const { return score; }

private:
    Gesture* gesture;
    GestureExample<Point2D>* example;
    double score;
};

} // namespace Strova

#endif
