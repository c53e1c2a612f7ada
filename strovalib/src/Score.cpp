/*
 * Ties a score to a gesture pointer and an example pointer; a default object has null pointers and
 * score 0.
 */
#include <Strova/Score.h>

namespace Strova {

Score::Score() : gesture(nullptr), example(nullptr), score(0.0) {}

Score::Score(Gesture* gesture, double score, GestureExample<Point2D>* example)
    : gesture(gesture), example(example), score(score)
{}

Score::Score(const Score& other) = default;

Score& Score::operator=(const Score& other) = default;

Score::~Score() = default;

} // namespace Strova
