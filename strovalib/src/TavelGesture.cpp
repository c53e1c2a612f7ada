/*
 * Wraps a trained gesture and owns one TavelGestureExample2D per example, in the same order.
 * Copies duplicate these wrappers but refer to the same base gesture, and a null gesture gives an
 * empty list.
 */
#include <Strova/TavelGesture.h>

#include <Strova/Gesture.h>

#include <cstddef>

namespace Strova {

TavelGesture::TavelGesture(Gesture* gesture) : baseGesture(gesture)
{
    if (!gesture)
        return;
    tavelExamples.reserve(static_cast<std::size_t>(gesture->getExampleCount()));
    for (GestureExample<Point2D>* example : *gesture)
        tavelExamples.push_back(new TavelGestureExample2D(example));
}

TavelGesture::TavelGesture(const TavelGesture& other) : baseGesture(other.baseGesture)
{
    tavelExamples.reserve(other.tavelExamples.size());
    for (const TavelGestureExample2D* example : other.tavelExamples)
        tavelExamples.push_back(new TavelGestureExample2D(*example));
}

TavelGesture& TavelGesture::operator=(const TavelGesture& other)
{
    if (this != &other) {
        // Building the copy first leaves this object unchanged if an allocation throws; after the
        // swap the temporary has an empty list to destroy.
        TavelGesture copy(other);
        destroyExamples();
        baseGesture = copy.baseGesture;
        tavelExamples.swap(copy.tavelExamples);
    }
    return *this;
}

TavelGesture::~TavelGesture()
{
    destroyExamples();
}

void TavelGesture::destroyExamples()
{
    for (TavelGestureExample2D* example : tavelExamples)
        delete example;
    tavelExamples.clear();
}

} // namespace Strova
