/*
 * Collects training gestures as borrowed pointers in the order given. Null gestures are dropped,
 * and the list overload passes its entries one by one to the single-gesture overload.
 */
#include <Strova/Algorithm.h>

namespace Strova {

Algorithm::Algorithm() = default;

Algorithm::Algorithm(const Algorithm& other) = default;

Algorithm& Algorithm::operator=(const Algorithm& other) = default;

Algorithm::~Algorithm() = default;

void Algorithm::prepareForRecognition() {}

void Algorithm::train(const GestureList& gestures)
{
    for (Gesture* gesture : gestures)
        train(gesture);
}

void Algorithm::train(Gesture* gesture)
{
    if (gesture)
        trainedGestures.push_back(gesture);
}

Algorithm::GestureList& Algorithm::getTrainedGestures()
{
    return trainedGestures;
}

} // namespace Strova
